# Each library publishes the headers of its own folder and nothing else, so
# "link/terminal.h" can be included only by targets that link nubric_link.
#
#   nubric_publish_headers(<target> <PUBLIC|PRIVATE|INTERFACE> [AS <name>])
#
# makes an include directory for <target> in the build tree that holds
# symbolic links to the *.h files of the current source folder, under <name>
# (the folder's own name unless given), and adds it to <target> with the given
# scope. The links are made at configure time; the glob is checked on every
# build, so a header that appears, goes or is renamed reconfigures the tree.
# <target>_HEADER_DIR is set in the caller to the folder of the links, for
# headers generated beside them.
function(nubric_publish_headers target scope)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "AS" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "nubric_publish_headers: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(name "${ARG_AS}")
  if(name STREQUAL "")
    get_filename_component(name "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  endif()

  set(include_dir "${PROJECT_BINARY_DIR}/published/${target}")
  set(folder "${include_dir}/${name}")
  file(MAKE_DIRECTORY "${folder}")
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")

  # Links left by headers that went are removed; generated headers are not links and stay.
  file(GLOB published RELATIVE "${folder}" "${folder}/*")
  foreach(entry IN LISTS published)
    if(IS_SYMLINK "${folder}/${entry}" AND NOT entry IN_LIST headers)
      file(REMOVE "${folder}/${entry}")
    endif()
  endforeach()
  # Links already right are left alone, so a reconfiguration rebuilds nothing.
  foreach(header IN LISTS headers)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${header}")
    set(link "${folder}/${header}")
    if(IS_SYMLINK "${link}")
      file(READ_SYMLINK "${link}" current)
      if(current STREQUAL source)
        continue()
      endif()
    endif()
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
  endforeach()

  target_include_directories(${target} ${scope} "${include_dir}")
  set(${target}_HEADER_DIR "${folder}" PARENT_SCOPE)
endfunction()
