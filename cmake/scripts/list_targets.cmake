# Prints the table of targets, one line per target: its name, GNU triple and
# runner, separated by spaces, for scripts such as .ci/run.
#
#   cmake -P cmake/scripts/list_targets.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")

get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
foreach(target IN LISTS targets)
    mulshow_target_facts(${target})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${target} ${target_triple} ${target_runner}")
endforeach()
