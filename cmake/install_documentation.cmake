# install_documentation(<source> <name> <destination> <out> [MADE_BY <target>] [install options...])
#
# Installs a text file for people to read, gzipped at build time as Debian
# wants documentation: <destination>/<name>.gz, at the best ratio, without the
# name or time stamp that gzip would otherwise store, so that two builds give
# the same bytes. Without gzip it is installed as it is, as <destination>/<name>:
# man and less read both. Sets the variable named <out> to the name the file
# is installed under. MADE_BY names the target that makes <source>, when a
# build target does. Further arguments go to install(), such as COMPONENT.
# Every target whose files are installed is listed in the global property
# MULSHOW_INSTALLED_TARGETS, which the downloads wait for.

find_program(GZIP_EXECUTABLE gzip)
if(NOT GZIP_EXECUTABLE AND NOT WIN32)
    message(STATUS "gzip not found: the manual page and changelog are installed uncompressed, "
                   "and packaging needs Debian's gzip")
endif()

function(install_documentation source name destination out)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" MADE_BY "")
    if(NOT GZIP_EXECUTABLE)
        install(FILES "${source}" DESTINATION "${destination}" RENAME "${name}" ${arg_UNPARSED_ARGUMENTS})
        set(${out} "${name}" PARENT_SCOPE)
        set_property(GLOBAL APPEND PROPERTY MULSHOW_INSTALLED_TARGETS ${arg_MADE_BY})
        return()
    endif()
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
    add_custom_command(
        OUTPUT "${compressed}"
        COMMAND sh -c "\"$0\" -9nc \"$1\" >\"$2.part\" && mv \"$2.part\" \"$2\"" "${GZIP_EXECUTABLE}" "${source}"
                "${compressed}"
        DEPENDS "${source}"
        COMMENT "Compressing ${name}"
        VERBATIM
    )
    string(MAKE_C_IDENTIFIER "compress_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${compressed}")
    if(arg_MADE_BY)
        add_dependencies(${target} ${arg_MADE_BY})
    endif()
    install(FILES "${compressed}" DESTINATION "${destination}" ${arg_UNPARSED_ARGUMENTS})
    set(${out} "${name}.gz" PARENT_SCOPE)
    set_property(GLOBAL APPEND PROPERTY MULSHOW_INSTALLED_TARGETS ${target})
endfunction()
