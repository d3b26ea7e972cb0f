# Runs a command and writes its standard output to a file, for build steps
# whose tool writes only to standard output (gzip -c, mandoc):
#
#   cmake -DOUTPUT=<file> -P run_to_file.cmake -- <command> [args...]

include("${CMAKE_CURRENT_LIST_DIR}/command_after_dashes.cmake")
if(NOT DEFINED OUTPUT)
    message(FATAL_ERROR "usage: cmake -DOUTPUT=<file> -P run_to_file.cmake -- <command> [args...]")
endif()

execute_process(COMMAND ${command} OUTPUT_FILE "${OUTPUT}.part" COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
