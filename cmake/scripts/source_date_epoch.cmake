# Works out the one time stamp that the manual page and the packages carry, in
# seconds since 1970 (the SOURCE_DATE_EPOCH convention of
# reproducible-builds.org), and writes it to a file, which it leaves untouched
# when the value has not changed:
# - SOURCE_DATE_EPOCH from the environment, when it is set;
# - else the time of the last commit, in a git checkout;
# - else the date of release 1.0.0, 2026-12-16 00:00 UTC.
#
#   cmake -DSOURCE_DIR=<top of the repository> -DOUTPUT=<file> -P source_date_epoch.cmake
#
# The build runs it every time, so that a commit after the build tree was
# configured still dates what the next build and package make.

cmake_minimum_required(VERSION 3.25)
set(release_epoch 1797379200)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(epoch ${release_epoch})
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log -1 --format=%ct
            OUTPUT_VARIABLE commit_epoch
            OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET
            RESULT_VARIABLE git_status
        )
        if(git_status EQUAL 0 AND commit_epoch MATCHES "^[0-9]+$")
            set(epoch ${commit_epoch})
        endif()
    endif()
endif()

if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds, not '${epoch}'")
endif()

if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
    if(previous STREQUAL "${epoch}\n")
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${epoch}\n")
