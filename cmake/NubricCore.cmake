# The core: every library below the window, Qt Core and Qt Serial Port at
# most. The window's module holds none of it; it calls the copy in the
# program that loads it, so that a window process maps the core once.
set(NUBRIC_CORE_LIBRARIES
  nubric_common nubric_editor nubric_board nubric_model nubric_files nubric_port nubric_link nubric_document nubric_session)

#   nubric_hold_core(<executable>)
#
# Links the whole core into the executable, whether it calls a part or not,
# and exports it to the modules the executable loads.
function(nubric_hold_core target)
  target_link_libraries(${target} PRIVATE ${NUBRIC_CORE_LIBRARIES})
  set(archives "")
  foreach(library IN LISTS NUBRIC_CORE_LIBRARIES)
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  list(JOIN archives "," joined)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive,${joined},--no-whole-archive")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
