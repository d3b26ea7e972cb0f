# install_documentation(<source> <name> <destination> [MADE_BY <target>] [install options...])
#
# Installs a text file for people to read, gzipped at build time as Debian
# wants documentation: <destination>/<name>.gz, at the best ratio, without the
# name or time stamp that gzip would otherwise store, so that two builds give
# the same bytes. Without gzip it is installed as it is, as <destination>/<name>:
# man and less read both. Sets `installed_name` in the caller to the name the
# file is installed under. MADE_BY names the target that makes <source>, when a
# build target does. Further arguments go to install(), such as COMPONENT.

find_program(GZIP_EXECUTABLE gzip)
if(NOT GZIP_EXECUTABLE AND NOT WIN32)
    message(STATUS "gzip not found: the manual page and changelog are installed uncompressed, "
                   "and packaging needs Debian's gzip")
endif()

function(install_documentation source name destination)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" MADE_BY "")
    set(install_options ${arg_UNPARSED_ARGUMENTS})
    if(NOT GZIP_EXECUTABLE)
        install(FILES "${source}" DESTINATION "${destination}" RENAME "${name}" ${install_options})
        set(installed_name "${name}" PARENT_SCOPE)
        return()
    endif()
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
    add_custom_command(
        OUTPUT "${compressed}"
        COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${compressed}" -P "${PROJECT_SOURCE_DIR}/cmake/scripts/run_to_file.cmake"
                -- "${GZIP_EXECUTABLE}" -9nc "${source}"
        DEPENDS "${source}"
        COMMENT "Compressing ${name}"
        VERBATIM
    )
    string(MAKE_C_IDENTIFIER "compress_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${compressed}")
    if(arg_MADE_BY)
        add_dependencies(${target} ${arg_MADE_BY})
    endif()
    install(FILES "${compressed}" DESTINATION "${destination}" ${install_options})
    set(installed_name "${name}.gz" PARENT_SCOPE)
endfunction()
