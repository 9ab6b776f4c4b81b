# A Debian package of the program, its window module, desktop entry, icons,
# program file type, software-centre entry, manual page, shell completions,
# copyright and changelog, made in a build tree with `cpack -G DEB`. Its
# dependencies are read from the program and the module by dpkg-shlibdeps
# (package dpkg-dev, which also needs file), so they follow whatever the build
# linked. The maintainer and the home page come from
# NUBRIC_MAINTAINER and NUBRIC_HOMEPAGE in the top CMakeLists.txt.
include(GNUInstallDirs)

set(NUBRIC_PACKAGE_REVISION 1 CACHE STRING "Debian revision of the package, after the project's version")

# Debian versions carry three numbers; project() gives two.
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(NUBRIC_PACKAGE_VERSION ${PROJECT_VERSION}.0)
else()
  set(NUBRIC_PACKAGE_VERSION ${PROJECT_VERSION})
endif()
set(NUBRIC_DEBIAN_VERSION ${NUBRIC_PACKAGE_VERSION}-${NUBRIC_PACKAGE_REVISION})

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# Whoever receives the program receives the licence with it, also outside a package.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${packaging}/copyright.in ${generated}/copyright @ONLY)
install(FILES ${generated}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Each remaining lintian warning, with the reason it does not apply.
install(FILES ${packaging}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME nubric)

# The changelog's date honours SOURCE_DATE_EPOCH, so a reproducible build gets the same bytes.
string(TIMESTAMP NUBRIC_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${packaging}/changelog.Debian.in ${generated}/changelog.Debian @ONLY)
nubric_install_gzipped(${generated}/changelog.Debian ${CMAKE_INSTALL_DOCDIR})

# What desktops read: the program files' type and its icon, so that a file
# manager opens them in the window, and the entry software centres show.
install(FILES ${packaging}/nubric-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME nubric.xml)
install(FILES ${packaging}/application-x-nubric-program.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
# The release is this version; its date honours SOURCE_DATE_EPOCH as the changelog's does.
string(TIMESTAMP NUBRIC_RELEASE_DATE "%Y-%m-%d" UTC)
set(NUBRIC_METAINFO ${generated}/org.nubric.nubric.metainfo.xml
    CACHE INTERNAL "The software centres' entry, as installed")
configure_file(${packaging}/org.nubric.nubric.metainfo.xml.in ${NUBRIC_METAINFO} @ONLY)
install(FILES ${NUBRIC_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nubric)
set(CPACK_PACKAGE_VERSION ${NUBRIC_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${NUBRIC_PACKAGE_REVISION})
set(CPACK_PACKAGE_CONTACT "${NUBRIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUBRIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NUBRIC_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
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
