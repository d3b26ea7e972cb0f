# Checks that the table of targets in doc/building.md tells the truth about
# cmake/targets.cmake and CMakePresets.json: each target has a row naming its
# GNU triple and, where a workflow carries the target's name, that workflow;
# and no row names a triple that the table of targets lacks.
#
#   cmake -DSOURCE_DIR=<top of the repository> -P expect_targets_documented.cmake

cmake_minimum_required(VERSION 3.25)
include("${SOURCE_DIR}/cmake/targets.cmake")

file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
string(JSON workflow_count LENGTH "${presets}" workflowPresets)
set(workflows "")
math(EXPR last "${workflow_count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" workflowPresets ${index} name)
    list(APPEND workflows ${name})
endforeach()

# The rows of the table whose header starts with "| target | workflow | GNU triple |".
set(document "${SOURCE_DIR}/doc/building.md")
file(STRINGS "${document}" lines)
set(rows "")
set(in_table FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^\\| target \\| workflow \\| GNU triple \\|")
        set(in_table TRUE)
    elseif(in_table AND line MATCHES "^\\|[^-]")
        list(APPEND rows "${line}")
    elseif(in_table AND NOT line MATCHES "^\\|")
        break()
    endif()
endforeach()
if(NOT rows)
    message(FATAL_ERROR "${document} has no table of targets")
endif()

set(problems "")
set(documented_triples "")
foreach(row IN LISTS rows)
    string(REGEX MATCHALL "[^|]+" cells "${row}")
    list(GET cells 2 triple_cell)
    string(STRIP "${triple_cell}" triple_cell)
    string(REGEX REPLACE "^`(.*)`$" "\\1" triple "${triple_cell}")
    list(APPEND documented_triples "${triple}")
    mulshow_target_of_triple("${triple}" target)
    if(NOT target)
        list(APPEND problems "a row names ${triple_cell}, which cmake/targets.cmake lacks")
    endif()
endforeach()

get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
foreach(target IN LISTS targets)
    mulshow_target_facts(${target})
    list(FIND documented_triples "${target_triple}" index)
    if(index EQUAL -1)
        list(APPEND problems "no row names ${target}'s triple `${target_triple}`")
        continue()
    endif()
    list(GET rows ${index} row)
    if(target IN_LIST workflows AND NOT row MATCHES "\\| `${target}` \\|")
        list(APPEND problems "the row of `${target_triple}` does not name the workflow `${target}`")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "${document} and the table of targets disagree:\n  ${problems}")
endif()
