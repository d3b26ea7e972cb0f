# The programs, in the order of the lesson: each one is a folder of programs/,
# an expected output in test/expected/ and a name in every download. Scripts
# read this list through scripts/list.cmake.
set(MULSHOW_PROGRAMS mulshow1 mulshow2 mulshow3)
