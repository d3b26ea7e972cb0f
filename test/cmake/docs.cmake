# The docs' examples run as tests, so that a doc that stops being true fails:
# the manual page's examples with this build's programs on PATH; with
# MULSHOW_DOC_TESTS, the README's and the lesson's from the top of a copy of
# the repository, where they build the programs again as a newcomer would.
# check_doc_examples.py says how an example is written. What is written from
# the table of targets (its presets, and its table in doc/targets.md) is
# checked against cmake/targets.cmake, and the start-up budgets that
# doc/building.md states against bench/startup.sh.

if(CMAKE_CROSSCOMPILING OR NOT CMAKE_HOST_UNIX)
    return()
endif()

block(SCOPE_FOR VARIABLES)
set(checker "${CMAKE_CURRENT_SOURCE_DIR}/check_doc_examples.py")

add_test(NAME docs.checker COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/test_check_doc_examples.py")

set(paths ${MULSHOW_PROGRAMS})
list(TRANSFORM paths REPLACE "^(.+)$" "--path=$<TARGET_FILE_DIR:\\1>")
add_test(NAME docs.manual_page COMMAND "${Python3_EXECUTABLE}" "${checker}" ${paths} "${PROJECT_BINARY_DIR}/doc/mulshow.1")

if(MULSHOW_DOC_TESTS)
    foreach(document IN ITEMS README.md LESSON.md)
        add_test(NAME docs.${document}
                 COMMAND "${Python3_EXECUTABLE}" "${checker}" --in-copy-of "${PROJECT_SOURCE_DIR}"
                         "${PROJECT_SOURCE_DIR}/${document}")
        set_tests_properties(docs.${document} PROPERTIES LABELS docs)
    endforeach()
    # The lesson's commands, one after another, take the longest of the
    # suite: started first, they run beside the rest, not after it.
    set_tests_properties(docs.LESSON.md PROPERTIES COST 1000)
endif()

add_test(NAME docs.targets COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/scripts/update_from_targets.py"
                                   --check)
# The start-up budgets that doc/building.md states are bench/startup.sh's.
add_test(NAME docs.startup_budgets COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/check_startup_budgets.py"
                                           "${PROJECT_SOURCE_DIR}")

set_tests_properties(docs.checker docs.manual_page docs.targets docs.startup_budgets PROPERTIES LABELS docs)
endblock()
