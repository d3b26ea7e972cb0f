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

set(command "")
set(in_command FALSE)
math(EXPR last_argument "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last_argument})
    if(in_command)
        list(APPEND command "${CMAKE_ARGV${index}}")
    elseif(CMAKE_ARGV${index} STREQUAL "--")
        set(in_command TRUE)
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "No command given after --")
endif()

if(NOT DEFINED EXPECTED_STATUS)
    set(EXPECTED_STATUS 0)
endif()

if(DEFINED STDOUT_FILE)
    execute_process(
        COMMAND ${command}
        OUTPUT_FILE "${STDOUT_FILE}"
        ERROR_VARIABLE actual_stderr
        RESULT_VARIABLE actual_status
    )
else()
    execute_process(
        COMMAND ${command}
        OUTPUT_VARIABLE actual_stdout
        ERROR_VARIABLE actual_stderr
        RESULT_VARIABLE actual_status
    )
endif()

function(show_escaped text out_variable)
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\n" "\\n\n" text "${text}")
    set(${out_variable} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

if(NOT actual_status STREQUAL EXPECTED_STATUS)
    string(APPEND failures "exit status: expected ${EXPECTED_STATUS}, got ${actual_status}\n")
endif()

if(DEFINED EXPECTED_STDERR)
    set(expected_stderr "${EXPECTED_STDERR}\n")
else()
    set(expected_stderr "")
endif()
if(NOT actual_stderr STREQUAL expected_stderr)
    show_escaped("${expected_stderr}" shown_expected)
    show_escaped("${actual_stderr}" shown_actual)
    string(APPEND failures "standard error differs\n--- expected:\n${shown_expected}\n--- actual:\n${shown_actual}\n")
endif()

if(DEFINED EXPECTED_STDOUT)
    file(READ "${EXPECTED_STDOUT}" expected_stdout)
    if(LINE_ENDING STREQUAL "CRLF")
        string(REPLACE "\n" "\r\n" expected_stdout "${expected_stdout}")
    endif()
    if(NOT actual_stdout STREQUAL expected_stdout)
        show_escaped("${expected_stdout}" shown_expected)
        show_escaped("${actual_stdout}" shown_actual)
        string(APPEND failures "standard output differs\n--- expected:\n${shown_expected}\n--- actual:\n${shown_actual}\n")
    endif()
endif()

if(failures)
    list(JOIN command " " shown_command)
    message(FATAL_ERROR "${shown_command}\n${failures}")
endif()
