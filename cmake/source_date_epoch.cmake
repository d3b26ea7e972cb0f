# The one time stamp that the packages carry, in seconds since 1970 (the
# SOURCE_DATE_EPOCH convention of reproducible-builds.org), so that two builds
# of one commit give the same bytes wherever and whenever they run:
# - SOURCE_DATE_EPOCH from the environment, when it is set;
# - else the time of the last commit, in a git checkout;
# - else the date of release 1.0.0, 2026-12-16 00:00 UTC.
# The result is MULSHOW_SOURCE_DATE_EPOCH, and the environment of the rest of
# the configure step carries it too.

block(SCOPE_FOR VARIABLES PROPAGATE MULSHOW_SOURCE_DATE_EPOCH)
set(release_epoch 1797379200)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(MULSHOW_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(MULSHOW_SOURCE_DATE_EPOCH ${release_epoch})
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
            OUTPUT_VARIABLE commit_epoch
            OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET
            RESULT_VARIABLE git_status
        )
        if(git_status EQUAL 0 AND commit_epoch MATCHES "^[0-9]+$")
            set(MULSHOW_SOURCE_DATE_EPOCH ${commit_epoch})
        endif()
    endif()
endif()

if(NOT MULSHOW_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds, not '${MULSHOW_SOURCE_DATE_EPOCH}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${MULSHOW_SOURCE_DATE_EPOCH})
endblock()
