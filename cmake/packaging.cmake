# Installation and the Debian package (scripts/package.sh runs cpack -G DEB).
#
# The program folder goes to CMAKE_INSTALL_PREFIX (/opt/3DTolvane) as one
# piece; the desktop entry, icons, AppStream file, manual pages and the
# commands on the PATH go below TOLVANE_SYSTEM_PREFIX (/usr).
set(TOLVANE_SYSTEM_PREFIX "/usr" CACHE PATH "Where the menu entry, icons, manual pages and commands go")
set(TOLVANE_HOMEPAGE_URL "" CACHE STRING "The publisher's web site, named in the AppStream file")
set(TOLVANE_SCREENSHOT_URL "" CACHE STRING "Address of a published screenshot (docs/screenshot.png), named in the AppStream file")

set(TOLVANE_DIST_SOURCE "${CMAKE_SOURCE_DIR}/dist/linux")
set(TOLVANE_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
file(MAKE_DIRECTORY "${TOLVANE_DIST_DIR}")

# The program folder, without anything a run from the build tree may have
# written into it (settings, user name, slips, plans, reports, downloads).
install(DIRECTORY "${TOLVANE_PROGRAM_DIR}/" DESTINATION "." USE_SOURCE_PERMISSIONS
  REGEX "/data/3d$" EXCLUDE
  REGEX "/data/SheZhi\\.ini$" EXCLUDE
  REGEX "/data/tempwb\\.[a-z]+$" EXCLUDE
  REGEX "/temp\\.(txt|ini)$" EXCLUDE
  REGEX "bak$" EXCLUDE
  REGEX "\\.(tmp|lock)$" EXCLUDE)
install(FILES "${TOLVANE_DIST_SOURCE}/installed-copy.txt" DESTINATION ".")

# Commands on the PATH: links to the installed programs.
foreach(program 3DTolvane 3dtolvane-cli)
  file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/${program}" "${TOLVANE_DIST_DIR}/${program}" SYMBOLIC)
  install(FILES "${TOLVANE_DIST_DIR}/${program}" DESTINATION "${TOLVANE_SYSTEM_PREFIX}/bin")
endforeach()

# AppStream file: the version and release date come from the top-level file.
set(TOLVANE_METAINFO_LINKS "")
if(TOLVANE_HOMEPAGE_URL)
  string(APPEND TOLVANE_METAINFO_LINKS "  <url type=\"homepage\">${TOLVANE_HOMEPAGE_URL}</url>\n")
endif()
if(TOLVANE_SCREENSHOT_URL)
  string(APPEND TOLVANE_METAINFO_LINKS
    "  <screenshots>\n    <screenshot type=\"default\">\n"
    "      <caption>The main window with the draw history and the statistics grid</caption>\n"
    "      <image>${TOLVANE_SCREENSHOT_URL}</image>\n    </screenshot>\n  </screenshots>\n")
endif()
set(TOLVANE_METAINFO "${TOLVANE_DIST_DIR}/${TOLVANE_APP_ID}.metainfo.xml")
configure_file("${TOLVANE_DIST_SOURCE}/${TOLVANE_APP_ID}.metainfo.xml.in" "${TOLVANE_METAINFO}" @ONLY)
set(TOLVANE_DESKTOP_FILE "${TOLVANE_DIST_SOURCE}/${TOLVANE_APP_ID}.desktop")

install(FILES "${TOLVANE_DESKTOP_FILE}" DESTINATION "${TOLVANE_SYSTEM_PREFIX}/share/applications")
install(FILES "${TOLVANE_METAINFO}" DESTINATION "${TOLVANE_SYSTEM_PREFIX}/share/metainfo")
install(FILES "${TOLVANE_ICON_SVG}"
  DESTINATION "${TOLVANE_SYSTEM_PREFIX}/share/icons/hicolor/scalable/apps")
if(TARGET tolvane_icons)
  install(DIRECTORY "${TOLVANE_ICON_DIR}/" DESTINATION "${TOLVANE_SYSTEM_PREFIX}/share/icons/hicolor")
endif()

# Manual pages: the command-line tool's from its own --help, the window's
# written by hand.
configure_file("${TOLVANE_DIST_SOURCE}/3DTolvane.1.in" "${TOLVANE_DIST_DIR}/3DTolvane.1" @ONLY)
set(TOLVANE_MAN_PAGES "${TOLVANE_DIST_DIR}/3DTolvane.1.gz")
add_custom_command(OUTPUT "${TOLVANE_DIST_DIR}/3DTolvane.1.gz"
  COMMAND gzip -9nf -k "${TOLVANE_DIST_DIR}/3DTolvane.1"
  DEPENDS "${TOLVANE_DIST_DIR}/3DTolvane.1" VERBATIM)
find_program(TOLVANE_HELP2MAN help2man)
if(TOLVANE_HELP2MAN)
  add_custom_command(OUTPUT "${TOLVANE_DIST_DIR}/3dtolvane-cli.1.gz"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            "${TOLVANE_HELP2MAN}" --no-info --no-discard-stderr
            "--name=3DTolvane's operations without a window"
            "--include=${TOLVANE_DIST_SOURCE}/3dtolvane-cli.h2m"
            "--output=${TOLVANE_DIST_DIR}/3dtolvane-cli.1" $<TARGET_FILE:tolvane_cli>
    COMMAND gzip -9nf "${TOLVANE_DIST_DIR}/3dtolvane-cli.1"
    DEPENDS tolvane_cli "${TOLVANE_DIST_SOURCE}/3dtolvane-cli.h2m"
    COMMENT "Making the manual page of 3dtolvane-cli"
    VERBATIM)
  list(APPEND TOLVANE_MAN_PAGES "${TOLVANE_DIST_DIR}/3dtolvane-cli.1.gz")
else()
  message(STATUS "help2man not found: no manual page for 3dtolvane-cli")
endif()
add_custom_target(tolvane_man_pages ALL DEPENDS ${TOLVANE_MAN_PAGES})
install(FILES ${TOLVANE_MAN_PAGES} DESTINATION "${TOLVANE_SYSTEM_PREFIX}/share/man/man1")

# Checks of the desktop entry and the AppStream file, where the tools are.
if(TOLVANE_BUILD_TESTS)
  find_program(TOLVANE_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(TOLVANE_APPSTREAMCLI appstreamcli)
  if(TOLVANE_DESKTOP_FILE_VALIDATE)
    add_test(NAME package.desktop_entry
      COMMAND "${TOLVANE_DESKTOP_FILE_VALIDATE}" "${TOLVANE_DESKTOP_FILE}")
  endif()
  if(TOLVANE_APPSTREAMCLI)
    add_test(NAME package.metainfo
      COMMAND "${TOLVANE_APPSTREAMCLI}" validate --no-net "${TOLVANE_METAINFO}")
  endif()
endif()

# The Debian package.
set(CPACK_PACKAGE_NAME "3dtolvane")
set(CPACK_PACKAGE_VENDOR "3DTolvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "analysis tool for the 3D numbers game of the China Welfare Lottery")
set(CPACK_PACKAGE_DESCRIPTION
  "3DTolvane keeps the draw history of the 3D numbers game (one number
000-999 drawn daily), runs a statistics run over about 1,800 pattern
families, makes bet slips from the patterns, checks them for prizes and
computes betting plans. The window and its texts are in Chinese; the
command 3dtolvane-cli runs the same operations without a window.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "3DTolvane")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
# Absolute destinations (/usr/...) are staged like the rest.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "3DTolvane maintainers")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; what is loaded
# at run time by name has to be named: the download, archive and crypto
# libraries the programs open when first needed (their packages found by
# cmake/runtime_libraries.cmake), Qt's Chinese texts, a CJK font and the
# certificates for https downloads. (Qt's X11 platform and JPEG plugins come
# with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN TOLVANE_RUNTIME_LIBRARY_DEPENDS ", " TOLVANE_RUNTIME_LIBRARY_DEPENDS_TEXT)
if(TOLVANE_RUNTIME_LIBRARY_DEPENDS_TEXT)
  string(APPEND TOLVANE_RUNTIME_LIBRARY_DEPENDS_TEXT ", ")
endif()
# The readers of draw files (libcsv, expat, FreeXL) are linked, so
# dpkg-shlibdeps finds them too; they are named here as well because an
# import without them cannot start at all.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TOLVANE_RUNTIME_LIBRARY_DEPENDS_TEXT}\
libcsv3, libexpat1, libfreexl1, \
qt6-translations-l10n, fonts-wqy-zenhei | fonts-noto-cjk, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
include(CPack)
