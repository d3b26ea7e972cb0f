# Prints one of the project's lists, one item a line, for scripts such as
# .ci/run, packaging/dist and bench/startup.sh:
#
#   cmake -DLIST=<list> -P cmake/scripts/list.cmake
#
#   version          the project's version, from project() in CMakeLists.txt
#   programs         the programs (programs.cmake)
#   targets          every target of the table (targets.cmake)
#   workflows        the workflows that test the targets, each once
#   debian-packages  the Debian packages that the targets need to build and
#                    test, beside the test suite's own
#   rows             every field of every row: target, field and value,
#                    separated by tabs, a list's items by spaces
#                    (scripts/update_from_targets.py)
#   dist-builds      for each target with downloads: its name, the configure
#                    preset they build with, and which downloads: deb+static,
#                    deb+archive or archive (packaging/dist)

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../programs.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/project_version.cmake")

get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
set(items "")
if(LIST STREQUAL "version")
    mulshow_project_version(items)
elseif(LIST STREQUAL "programs")
    set(items ${MULSHOW_PROGRAMS})
elseif(LIST STREQUAL "targets")
    set(items ${targets})
else()
    foreach(target IN LISTS targets)
        mulshow_target_row(${target} row)
        if(LIST STREQUAL "workflows")
            list(APPEND items ${row_workflows})
        elseif(LIST STREQUAL "debian-packages")
            list(APPEND items ${row_debian_packages})
        elseif(LIST STREQUAL "dist-builds" AND row_packages)
            set(downloads archive)
            if(row_family STREQUAL "linux" AND row_dynamic_archive)
                set(downloads deb+archive)
            elseif(row_family STREQUAL "linux")
                set(downloads deb+static)
            endif()
            list(APPEND items "${target} ${row_preset} ${downloads}")
        elseif(LIST STREQUAL "rows")
            foreach(field IN LISTS MULSHOW_TARGET_FIELDS)
                string(TOLOWER "${field}" name)
                string(REPLACE ";" " " value "${row_${name}}")
                list(APPEND items "${target}\t${name}\t${value}")
            endforeach()
        elseif(NOT LIST MATCHES "^(workflows|debian-packages|dist-builds)$")
            message(FATAL_ERROR "No list '${LIST}': set LIST to version, programs, targets, workflows, "
                                "debian-packages, dist-builds or rows")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES items)
endif()
if(NOT items)
    message(FATAL_ERROR "The list '${LIST}' is empty")
endif()
list(JOIN items "\n" text)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
