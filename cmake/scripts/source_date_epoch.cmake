# Works out the one time stamp that the manual page and the packages carry, in
# seconds since 1970 (the SOURCE_DATE_EPOCH convention of
# reproducible-builds.org), and writes it to a file, which it leaves untouched
# when the value has not changed:
# - SOURCE_DATE_EPOCH from the environment, when it is set;
# - else, in a source archive made by `git archive`, the time of its commit,
#   which git wrote into cmake/commit_time.txt;
# - else the time of the last commit, in a git checkout;
# - else the date of this version's release in CHANGELOG.md, at 00:00 UTC.
#
#   cmake -DSOURCE_DIR=<top of the repository> -DVERSION=<project version>
#         -DOUTPUT=<file> -P source_date_epoch.cmake
#
# The build runs it every time, so that a commit after the build tree was
# configured still dates what the next build and package make.

cmake_minimum_required(VERSION 3.25)

# Days from 1970-01-01 to a date of the Gregorian calendar.
function(days_since_1970 year month day out)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

file(READ "${SOURCE_DIR}/cmake/commit_time.txt" exported_time)
string(STRIP "${exported_time}" exported_time)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(exported_time MATCHES "^[0-9]+$")
    set(epoch ${exported_time})
else()
    set(epoch "")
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
    if(NOT epoch)
        file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" release REGEX "^## \\[${VERSION}\\] - ")
        if(NOT release MATCHES "^## \\[${VERSION}\\] - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
            message(FATAL_ERROR "No source date: outside git, CHANGELOG.md needs a line "
                                "'## [${VERSION}] - YYYY-MM-DD' for this version, or set SOURCE_DATE_EPOCH")
        endif()
        math(EXPR month "${CMAKE_MATCH_2}")
        math(EXPR day "${CMAKE_MATCH_3}")
        days_since_1970(${CMAKE_MATCH_1} ${month} ${day} days)
        math(EXPR epoch "${days} * 86400")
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
