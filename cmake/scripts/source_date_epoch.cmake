# Works out the one time stamp that the manual page and the downloads carry,
# in seconds since 1970 (the SOURCE_DATE_EPOCH convention of
# reproducible-builds.org), and writes it to a file, which it leaves untouched
# when the value has not changed:
# - SOURCE_DATE_EPOCH from the environment, when it is set;
# - else, in a source archive made by `git archive`, the time of its commit,
#   which git wrote into cmake/commit_time.txt;
# - else the time of the last commit, in a git checkout;
# - else the time CHANGELOG.md was last changed, in a copy of the sources
#   that is neither: two such copies may date their builds differently.
#
#   cmake -DSOURCE_DIR=<top of the repository> -DOUTPUT=<file> -P source_date_epoch.cmake
#
# The build runs it every time, so that a commit after the build tree was
# configured still dates what the next build and package make.

cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE_DIR}/cmake/commit_time.txt" epoch)
string(STRIP "${epoch}" epoch)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT epoch MATCHES "^[0-9]+$")
        file(TIMESTAMP "${SOURCE_DIR}/CHANGELOG.md" epoch "%s" UTC)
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
