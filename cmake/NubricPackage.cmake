# Two Debian packages, made in a build tree with `cpack -G DEB`:
#
# - nubric-cli: the program with its subcommands, its manual page and shell
#   completions. It needs Qt Core and Qt Serial Port only, so the computer
#   that drives a room's boards, with no desktop, does without the window
#   libraries and the hundred-odd packages they bring (graphics, fonts, X).
# - nubric: the window's module, desktop entry, icons, program file type and
#   software-centre entry; it depends on nubric-cli of the same version, so
#   installing nubric gives the whole tool.
#
# Each package carries the copyright and changelog. Their dependencies are read
# from the program and the module by dpkg-shlibdeps (package dpkg-dev, which also
# needs file), so they follow whatever the build linked. The maintainer, the home
# page, the bug tracker and the source come from the top CMakeLists.txt. A build
# without the window makes nubric-cli alone.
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

# The package each component goes into.
set(NUBRIC_CLI_PACKAGE nubric-cli)
set(NUBRIC_WINDOW_PACKAGE nubric)

# The licence's full text, for an install from the build tree; a package has it
# from /usr/share/common-licenses, which its copyright file names.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

configure_file(${packaging}/copyright.in ${generated}/copyright @ONLY)
# The changelog's date honours SOURCE_DATE_EPOCH, so a reproducible build gets the same bytes.
string(TIMESTAMP NUBRIC_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${packaging}/changelog.Debian.in ${generated}/changelog.Debian @ONLY)
nubric_gzipped(${generated}/changelog.Debian)

# What every package carries in its own documentation folder: the copyright,
# the changelog, and each remaining lintian warning with the reason it does not apply.
function(nubric_package_papers component package)
  install(FILES ${generated}/copyright ${generated}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${packaging}/lintian-overrides.${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
endfunction()
nubric_package_papers(cli ${NUBRIC_CLI_PACKAGE})
set(CPACK_COMPONENTS_ALL cli)

if(NUBRIC_BUILD_WINDOW)
  nubric_package_papers(window ${NUBRIC_WINDOW_PACKAGE})
  list(APPEND CPACK_COMPONENTS_ALL window)

  # What desktops read: the program files' type and its icon, so that a file
  # manager opens them in the window, and the entry software centres show.
  install(FILES ${packaging}/nubric-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME nubric.xml COMPONENT window)
  install(FILES ${packaging}/application-x-nubric-program.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes COMPONENT window)

  # The icons as PNG too, at the sizes of the icon theme, for software centres
  # and desktops that take no vector picture; drawn at build time from the same pictures.
  add_executable(nubric_iconpngs ${packaging}/iconpngs.cpp)
  target_link_libraries(nubric_iconpngs PRIVATE Qt6::Gui Qt6::Svg)
  set(NUBRIC_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(NUBRIC_ICON_FOLDER ${generated}/icons CACHE INTERNAL "The icons drawn as PNG, by size and context")
  foreach(icon "${PROJECT_SOURCE_DIR}/window/nubric.svg;apps;nubric"
               "${packaging}/application-x-nubric-program.svg;mimetypes;application-x-nubric-program")
    list(GET icon 0 picture)
    list(GET icon 1 context)
    list(GET icon 2 name)
    set(pngs "")
    foreach(size IN LISTS NUBRIC_ICON_SIZES)
      set(png ${NUBRIC_ICON_FOLDER}/${size}x${size}/${context}/${name}.png)
      list(APPEND pngs ${png})
      install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context}
              COMPONENT window)
    endforeach()
    # A leak check of the sanitizer build would fail the build over the font library's caches.
    add_custom_command(OUTPUT ${pngs}
                       COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                               $<TARGET_FILE:nubric_iconpngs> ${picture} ${NUBRIC_ICON_FOLDER} ${context} ${name}
                               ${NUBRIC_ICON_SIZES}
                       DEPENDS nubric_iconpngs ${picture}
                       COMMENT "Drawing ${name} as PNG"
                       VERBATIM)
    add_custom_target(png_${name} ALL DEPENDS ${pngs})
  endforeach()

  # The release is this version; its date honours SOURCE_DATE_EPOCH as the changelog's does.
  string(TIMESTAMP NUBRIC_RELEASE_DATE "%Y-%m-%d" UTC)
  set(NUBRIC_METAINFO ${generated}/${NUBRIC_APP_ID}.metainfo.xml
      CACHE INTERNAL "The software centres' entry, as installed")
  configure_file(${packaging}/org.nubric.nubric.metainfo.xml.in ${NUBRIC_METAINFO} @ONLY)
  install(FILES ${NUBRIC_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME nubric)
set(CPACK_PACKAGE_VERSION ${NUBRIC_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${NUBRIC_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE nubric)
set(CPACK_PACKAGE_CONTACT "${NUBRIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUBRIC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NUBRIC_HOMEPAGE}")
# CPack puts this summary before every package's description unless it is CPack's
# own default: so each package's description begins with a summary of its own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${NUBRIC_CLI_PACKAGE})
set(CPACK_DEBIAN_CLI_DESCRIPTION [[
load programs into a small controller board from the command line
The command line of Nubric, without its window and without a display: it
sends programs to one board or to a whole classroom of them at once, to run
or to store in their EEPROM, lists a program as the board gets it, lists
the serial ports present, shows what a board prints and answers it, and
runs a program on a model of the board. It needs no window library, so it
suits a computer with no desktop that drives a room's boards. Install the
package nubric for the window.]])
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${NUBRIC_WINDOW_PACKAGE})
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "${NUBRIC_CLI_PACKAGE} (= ${NUBRIC_DEBIAN_VERSION})")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [[
write programs for a small controller board and load them over a serial line
Every board instruction is a button: a click encodes a 16-bit code word
and stores one line in the program list, shown in hexadecimal and as
readable text. Labels and remarks are lines of their own, and jump
addresses are resolved after every edit. Programs are saved as plain text
files and sent to the board to run or to store in its EEPROM; a terminal
shows what the board prints. The command line comes with it, from the
package nubric-cli.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

include(CPack)
