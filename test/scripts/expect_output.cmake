# Runs one command and checks its standard output byte for byte, its standard
# error and its exit status.
#
#   cmake [-DEXPECTED_STDOUT=<file>] [-DLINE_ENDING=LF|CRLF]
#         [-DEXPECTED_STATUS=<n>] [-DEXPECTED_STDERR=<line>]
#         [-DSTDOUT_FILE=<path>] -P expect_output.cmake -- <command> [args...]
#
# EXPECTED_STDOUT holds the expected text with LF line ends; with CRLF each one
# is expected as CR LF; without it, standard output is not compared. Without
# EXPECTED_STDERR, standard error must be empty; with it, standard error must
# be that one line. STDOUT_FILE sends standard output to a file such as
# /dev/full. EXPECTED_STATUS defaults to 0.
#
# A failure names the file of expected output, and shows each line that
# differs, with its number, as expected and as written; lines that match are
# left out.

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/command_after_dashes.cmake")

if(NOT DEFINED EXPECTED_STATUS)
    set(EXPECTED_STATUS 0)
endif()

# execute_process and file(READ) drop the CR of each CR LF pair from text, so
# the output goes through files and is compared as hexadecimal bytes.
string(RANDOM LENGTH 16 run_id)
set(stderr_file "${CMAKE_CURRENT_BINARY_DIR}/stderr-${run_id}.txt")
if(DEFINED STDOUT_FILE)
    set(stdout_file "${STDOUT_FILE}")
else()
    set(stdout_file "${CMAKE_CURRENT_BINARY_DIR}/stdout-${run_id}.txt")
endif()
execute_process(
    COMMAND ${command}
    OUTPUT_FILE "${stdout_file}"
    ERROR_FILE "${stderr_file}"
    RESULT_VARIABLE actual_status
)
file(READ "${stderr_file}" actual_stderr HEX)
file(REMOVE "${stderr_file}")
if(NOT DEFINED STDOUT_FILE)
    file(READ "${stdout_file}" actual_stdout HEX)
    file(REMOVE "${stdout_file}")
endif()

# Shows hexadecimal bytes as text, with CR and LF spelled out, so that line ends
# and trailing spaces can be seen.
function(show_bytes hex out_variable)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
    set(text "")
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "0d")
            string(APPEND text "\\r")
        elseif(byte STREQUAL "0a")
            string(APPEND text "\\n")
        else()
            math(EXPR code "0x${byte}")
            string(ASCII ${code} character)
            string(APPEND text "${character}")
        endif()
    endforeach()
    set(${out_variable} "${text}" PARENT_SCOPE)
endfunction()

# Splits hexadecimal bytes into a list of lines, each up to and with its LF;
# the last one may have none.
function(split_lines hex out_variable)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
    set(lines "")
    set(line "")
    foreach(byte IN LISTS bytes)
        string(APPEND line "${byte}")
        if(byte STREQUAL "0a")
            list(APPEND lines "${line}")
            set(line "")
        endif()
    endforeach()
    if(NOT line STREQUAL "")
        list(APPEND lines "${line}")
    endif()
    set(${out_variable} "${lines}" PARENT_SCOPE)
endfunction()

# Appends to `failures` a report of each line where the actual bytes differ
# from the expected text; each starts with `difference`, which names the stream
# and where its expected text comes from.
function(compare_lines difference expected_text actual_hex)
    string(HEX "${expected_text}" expected_hex)
    if(actual_hex STREQUAL expected_hex)
        return()
    endif()
    split_lines("${expected_hex}" expected_lines)
    split_lines("${actual_hex}" actual_lines)
    list(LENGTH expected_lines expected_count)
    list(LENGTH actual_lines actual_count)
    if(expected_count GREATER actual_count)
        set(line_count ${expected_count})
    else()
        set(line_count ${actual_count})
    endif()
    set(report "")
    math(EXPR last_index "${line_count} - 1")
    foreach(index RANGE ${last_index})
        foreach(side IN ITEMS expected actual)
            if(index LESS ${side}_count)
                list(GET ${side}_lines ${index} ${side}_line)
                show_bytes("${${side}_line}" ${side}_shown)
            else()
                set(${side}_line "")
                set(${side}_shown "(no such line)")
            endif()
        endforeach()
        if(NOT expected_line STREQUAL actual_line)
            math(EXPR number "${index} + 1")
            string(APPEND report "${difference} at line ${number}:\n"
                                 "  expected: ${expected_shown}\n  actual:   ${actual_shown}\n")
        endif()
    endforeach()
    set(failures "${failures}${report}" PARENT_SCOPE)
endfunction()

set(failures "")

if(NOT actual_status STREQUAL EXPECTED_STATUS)
    string(APPEND failures "exit status: expected ${EXPECTED_STATUS}, got ${actual_status}\n")
endif()

if(DEFINED EXPECTED_STDERR)
    compare_lines("standard error differs" "${EXPECTED_STDERR}\n" "${actual_stderr}")
else()
    compare_lines("standard error differs" "" "${actual_stderr}")
endif()

if(DEFINED EXPECTED_STDOUT)
    file(READ "${EXPECTED_STDOUT}" expected_stdout)
    if(LINE_ENDING STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected_stdout "${expected_stdout}")
    endif()
    # Named from the top of the source tree, as the lesson and the README name it.
    get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
    file(RELATIVE_PATH shown_file "${source_dir}" "${EXPECTED_STDOUT}")
    compare_lines("standard output differs from ${shown_file}" "${expected_stdout}" "${actual_stdout}")
endif()

if(failures)
    list(JOIN command " " shown_command)
    message(FATAL_ERROR "${shown_command}\n${failures}")
endif()
