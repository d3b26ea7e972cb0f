# The programs, in the order of the lesson, each with what it shows. Each one
# is a folder of programs/ and an expected output in test/expected/; this list
# drives the build and the `run` target, the tests, the docs' examples, the
# start-up benchmark, the .deb's description, the version resources and the
# downloads and their checks. Scripts read it through scripts/list.cmake.
set(MULSHOW_PROGRAMS "")
foreach(program_and_what IN ITEMS
        "mulshow1|two integer products computed in main"
        "mulshow2|two integer products from the routine polsmos"
        "mulshow3|an integer and a real product from polsmos and polsmos2")
    string(REPLACE "|" ";" program_and_what "${program_and_what}")
    list(GET program_and_what 0 program)
    list(APPEND MULSHOW_PROGRAMS ${program})
    list(GET program_and_what 1 MULSHOW_PROGRAM_${program})
endforeach()
unset(program)
unset(program_and_what)
