# The download, archive and signature libraries are opened by the programs
# when first needed (src/net/lazy_library.h), not linked. Their file names
# (SONAMEs) are read here from the very libraries the build found, into
# generated/runtime_libraries.h, so that the name opened at run time is the
# one the headers were compiled against. Where dpkg knows the library, the
# Debian package that provides it goes into TOLVANE_RUNTIME_LIBRARY_DEPENDS,
# as dpkg-shlibdeps would have named it for a linked library.

# Windows has no SONAMEs: a DLL's name is written in its import library,
# where dlltool reads it, and a Windows program carries its DLLs beside it,
# so no package depends on them.
if(WIN32)
  find_program(TOLVANE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool)
  # Sets <variable> to the DLL name behind <target> (an imported target), or
  # fails the configuration.
  function(tolvane_read_dll_name variable target)
    set(library "")
    foreach(property IMPORTED_IMPLIB IMPORTED_IMPLIB_RELEASE IMPORTED_IMPLIB_NOCONFIG
                     IMPORTED_IMPLIB_DEBUG LOCATION)
      get_target_property(candidate "${target}" ${property})
      if(candidate AND EXISTS "${candidate}")
        set(library "${candidate}")
        break()
      endif()
    endforeach()
    if(NOT library)
      message(FATAL_ERROR "${target}: no import library found; cannot read its DLL name")
    endif()
    if(library MATCHES "\\.dll$")
      get_filename_component(dll "${library}" NAME)
    else()
      if(NOT TOLVANE_DLLTOOL)
        message(FATAL_ERROR "dlltool (MinGW binutils) is needed to read the DLL name in ${library}")
      endif()
      execute_process(COMMAND "${TOLVANE_DLLTOOL}" --identify "${library}"
        OUTPUT_VARIABLE dll ERROR_VARIABLE problem RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT status EQUAL 0 OR NOT dll MATCHES "\\.dll$")
        message(FATAL_ERROR "cannot read the DLL name in ${library} (${target}): ${problem}")
      endif()
    endif()
    set(${variable} "${dll}" PARENT_SCOPE)
    message(STATUS "${target} is opened at run time as ${dll}")
  endfunction()
  tolvane_read_dll_name(TOLVANE_CURL_SONAME CURL::libcurl)
  tolvane_read_dll_name(TOLVANE_ARCHIVE_SONAME LibArchive::LibArchive)
  tolvane_read_dll_name(TOLVANE_CRYPTO_SONAME OpenSSL::Crypto)
  set(TOLVANE_RUNTIME_LIBRARY_DEPENDS "")
  configure_file(cmake/runtime_libraries.h.in "${CMAKE_BINARY_DIR}/generated/runtime_libraries.h" @ONLY)
  return()
endif()

if(CMAKE_OBJDUMP)
  set(TOLVANE_OBJDUMP "${CMAKE_OBJDUMP}")
else()
  find_program(TOLVANE_OBJDUMP objdump)
endif()
find_program(TOLVANE_DPKG_QUERY dpkg-query)
set(TOLVANE_RUNTIME_LIBRARY_DEPENDS "")

# Sets <variable> to the SONAME of the shared library behind <target>
# (an imported target or a path), or fails the configuration.
function(tolvane_read_soname variable target)
  if(TARGET "${target}")
    get_target_property(library "${target}" LOCATION)
  else()
    set(library "${target}")
  endif()
  if(NOT library OR NOT EXISTS "${library}")
    message(FATAL_ERROR "${target}: no library file found (${library}); cannot read its SONAME")
  endif()
  if(NOT TOLVANE_OBJDUMP)
    message(FATAL_ERROR "objdump (binutils) is needed to read the SONAME of ${library}")
  endif()
  get_filename_component(real "${library}" REALPATH)
  execute_process(COMMAND "${TOLVANE_OBJDUMP}" -p "${real}"
    OUTPUT_VARIABLE headers ERROR_VARIABLE problem RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT headers MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "cannot read the SONAME of ${real} (${target}): ${problem}")
  endif()
  set(soname "${CMAKE_MATCH_1}")
  set(${variable} "${soname}" PARENT_SCOPE)
  message(STATUS "${target} is opened at run time as ${soname}")

  # The shlibs entry of the package holding the library: "libcurl 4 libcurl4 (>= 7.88.1)".
  if(TOLVANE_DPKG_QUERY AND soname MATCHES "^(.+)\\.so\\.([0-9]+)$")
    set(shlib "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    execute_process(COMMAND "${TOLVANE_DPKG_QUERY}" -S "${real}"
      OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND owner MATCHES "^([^:, ]+(:[^:, ]+)?): ")
      set(package "${CMAKE_MATCH_1}")
      execute_process(COMMAND "${TOLVANE_DPKG_QUERY}" --control-show "${package}" shlibs
        OUTPUT_VARIABLE shlibs ERROR_QUIET RESULT_VARIABLE status)
      string(REGEX MATCH "(^|\n)${shlib} ([^\n]+)" entry "${shlibs}")
      if(status EQUAL 0 AND entry)
        set(depends "${TOLVANE_RUNTIME_LIBRARY_DEPENDS}")
        list(APPEND depends "${CMAKE_MATCH_2}")
        set(TOLVANE_RUNTIME_LIBRARY_DEPENDS "${depends}" PARENT_SCOPE)
        return()
      endif()
    endif()
    message(WARNING "dpkg does not know the package of ${real}: the Debian package will not depend on it")
  endif()
endfunction()

tolvane_read_soname(TOLVANE_CURL_SONAME CURL::libcurl)
tolvane_read_soname(TOLVANE_ARCHIVE_SONAME LibArchive::LibArchive)
tolvane_read_soname(TOLVANE_CRYPTO_SONAME OpenSSL::Crypto)
list(REMOVE_DUPLICATES TOLVANE_RUNTIME_LIBRARY_DEPENDS)
message(STATUS "Packages of the libraries opened at run time: ${TOLVANE_RUNTIME_LIBRARY_DEPENDS}")
configure_file(cmake/runtime_libraries.h.in "${CMAKE_BINARY_DIR}/generated/runtime_libraries.h" @ONLY)
