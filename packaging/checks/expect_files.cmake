# Checks that a folder holds the given files, and no other file.
#
#   cmake -DROOT=<folder> -DFILES=<paths below it, separated by commas> -P expect_files.cmake

string(REPLACE "," ";" expected "${FILES}")
file(GLOB_RECURSE actual LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT expected)
list(SORT actual)
if(NOT actual STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${actual})
    set(unexpected ${actual})
    list(REMOVE_ITEM unexpected ${expected})
    message(FATAL_ERROR "${ROOT} lacks [${missing}] and holds unexpected [${unexpected}]")
endif()
