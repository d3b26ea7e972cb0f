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

# Shows hexadecimal bytes as text, with CR and LF spelled out.
function(show_bytes hex out_variable)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
    set(text "")
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "0d")
            string(APPEND text "\\r")
        elseif(byte STREQUAL "0a")
            string(APPEND text "\\n\n")
        else()
            math(EXPR code "0x${byte}")
            string(ASCII ${code} character)
            string(APPEND text "${character}")
        endif()
    endforeach()
    set(${out_variable} "${text}" PARENT_SCOPE)
endfunction()

# Adds a report to `failures` when the actual bytes differ from the expected text.
macro(compare_bytes what expected_text actual_hex)
    string(HEX "${expected_text}" expected_hex)
    if(NOT "${actual_hex}" STREQUAL expected_hex)
        show_bytes("${expected_hex}" shown_expected)
        show_bytes("${actual_hex}" shown_actual)
        string(APPEND failures "${what} differs\n--- expected:\n${shown_expected}\n--- actual:\n${shown_actual}\n")
    endif()
endmacro()

set(failures "")

if(NOT actual_status STREQUAL EXPECTED_STATUS)
    string(APPEND failures "exit status: expected ${EXPECTED_STATUS}, got ${actual_status}\n")
endif()

if(DEFINED EXPECTED_STDERR)
    compare_bytes("standard error" "${EXPECTED_STDERR}\n" "${actual_stderr}")
else()
    compare_bytes("standard error" "" "${actual_stderr}")
endif()

if(DEFINED EXPECTED_STDOUT)
    file(READ "${EXPECTED_STDOUT}" expected_stdout)
    if(LINE_ENDING STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected_stdout "${expected_stdout}")
    endif()
    compare_bytes("standard output" "${expected_stdout}" "${actual_stdout}")
endif()

if(failures)
    list(JOIN command " " shown_command)
    message(FATAL_ERROR "${shown_command}\n${failures}")
endif()
