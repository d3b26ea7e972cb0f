# Checks that a folder holds the given files, and no other file; unless
# LINKS_ALLOWED, none of them may be a symbolic link, which an archive
# unpacked on Windows turns into a broken file.
#
#   cmake -DROOT=<folder> -DFILES=<paths below it, separated by commas> [-DLINKS_ALLOWED=ON]
#         -P expect_files.cmake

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
if(NOT LINKS_ALLOWED)
    foreach(file IN LISTS actual)
        if(IS_SYMLINK "${ROOT}/${file}")
            message(FATAL_ERROR "${ROOT}/${file} is a symbolic link")
        endif()
    endforeach()
endif()
