# Checks an unpacked source archive: it holds every file of the last commit of
# the git checkout and nothing else, and carries that commit's time in
# cmake/commit_time.txt, which dates what is built from it as in the checkout.
#
#   cmake -DSOURCE_TREE=<unpacked folder> -DGIT_TREE=<git checkout> -DGIT=<git>
#         -P expect_source_archive.cmake

execute_process(COMMAND "${GIT}" -C "${GIT_TREE}" ls-tree -r --name-only HEAD OUTPUT_VARIABLE committed
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" committed "${committed}")
string(REPLACE "\n" "," committed "${committed}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${SOURCE_TREE}" "-DFILES=${committed}" -DLINKS_ALLOWED=OFF
                        -P "${CMAKE_CURRENT_LIST_DIR}/expect_files.cmake" COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND "${GIT}" -C "${GIT_TREE}" log -1 --format=%ct OUTPUT_VARIABLE commit_time
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(READ "${SOURCE_TREE}/cmake/commit_time.txt" carried_time)
string(STRIP "${carried_time}" carried_time)
if(NOT carried_time STREQUAL commit_time)
    message(FATAL_ERROR "cmake/commit_time.txt in the source archive says '${carried_time}', "
                        "not the commit's time ${commit_time}: is it export-subst in .gitattributes?")
endif()
