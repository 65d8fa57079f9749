# A Windows program finds its DLLs beside it. The build tree's program folder
# gets every DLL of the library prefix and the compiler's own runtime, so it
# runs as it is (under Wine too), like the Linux build's program folder.

# The compiler's runtime DLLs (C++ library, its exception support, threads).
set(TOLVANE_WINDOWS_RUNTIME_DLLS "")
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${name}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    # GCC names only what is in its own folders; the threads library sits in
    # the target's library folder.
    find_file(found_${name} ${name} PATHS /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin
              NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    set(found "${found_${name}}")
  endif()
  if(NOT found OR NOT EXISTS "${found}")
    message(FATAL_ERROR "the compiler's runtime ${name} was not found")
  endif()
  list(APPEND TOLVANE_WINDOWS_RUNTIME_DLLS "${found}")
endforeach()
if(TOLVANE_WINDOWS_PREFIX)
  file(GLOB prefix_dlls "${TOLVANE_WINDOWS_PREFIX}/bin/*.dll")
  list(APPEND TOLVANE_WINDOWS_RUNTIME_DLLS ${prefix_dlls})
endif()

# Copies the DLLs into a folder of executables.
function(tolvane_copy_windows_runtime folder)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY ${TOLVANE_WINDOWS_RUNTIME_DLLS} DESTINATION "${folder}")
endfunction()

tolvane_copy_windows_runtime("${TOLVANE_PROGRAM_DIR}")
