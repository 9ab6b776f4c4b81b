# Compresses a file as Debian wants its documentation: gzip at its best
# compression, with no name and no time stamp in the header, so the same input
# always gives the same bytes.
#
#   nubric_gzipped(<file> [DEPENDS <target>...])
#
# compresses <file> (made at configure time, or by a custom command of the
# calling folder) into <file>.gz at build time, once, by the target
# gzip_<file name>; the caller installs <file>.gz where it belongs.
#
#   nubric_install_gzipped(<file> <destination> COMPONENT <component> [DEPENDS <target>...])
#
# does that and installs <file>.gz in <destination> as part of <component>
# (the package it goes into).
find_program(NUBRIC_GZIP gzip REQUIRED)

function(nubric_gzipped file)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  get_filename_component(name "${file}" NAME)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_command(OUTPUT "${file}.gz"
                     COMMAND "${NUBRIC_GZIP}" -9nkf "${file}"
                     DEPENDS "${file}" ${ARG_DEPENDS}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${file}.gz")
endfunction()

function(nubric_install_gzipped file destination)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "COMPONENT" "DEPENDS")
  nubric_gzipped("${file}" DEPENDS ${ARG_DEPENDS})
  install(FILES "${file}.gz" DESTINATION "${destination}" COMPONENT ${ARG_COMPONENT})
endfunction()
