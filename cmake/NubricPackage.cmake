# A Debian package of the program, its desktop entry, its icon and the licence,
# made in a build tree with `cpack -G DEB`. Its dependencies are read from the
# program by dpkg-shlibdeps (package dpkg-dev, which also needs file), so they
# follow whatever the build linked.
include(GNUInstallDirs)

# Whoever receives the program receives the licence with it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(NUBRIC_PACKAGE_MAINTAINER "Nubric developers <nubric@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nubric)
# Debian versions carry three numbers; project() gives two.
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
else()
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
endif()
set(CPACK_PACKAGE_CONTACT "${NUBRIC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "write programs for a small controller board and load them over a serial line")
set(CPACK_PACKAGE_DESCRIPTION [[
Every board instruction is a button: a click encodes a 16-bit code word
and stores one line in the program list, shown in hexadecimal and as
readable text. Labels and remarks are lines of their own, and jump
addresses are resolved after every edit. Programs are saved as plain text
files and sent to the board to run or to store in its EEPROM; a terminal
shows what the board prints.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
