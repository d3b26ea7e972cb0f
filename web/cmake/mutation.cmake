# The mutation test of the page's scripts, web.mutation, labelled
# `mutation`: StrykerJS, at the version that web/package-lock.json pins,
# mutates web/arithmetic.js, web/practice.js and web/routine.js and runs the
# Node.js tests that reach each mutant against it,
# with the settings of web/stryker.config.cjs; it prints its table and fails
# below the break threshold set there. The tests load the page's module from
# this build. The oracle's answers are kept in oracle/ of the build tree,
# since every run of the tests asks the same.

include("${PROJECT_SOURCE_DIR}/cmake/python.cmake")
if(NOT Python3_EXECUTABLE)
    message(FATAL_ERROR "The mutation test needs Python 3 for the page's oracle: install Debian's python3")
endif()
include("${PROJECT_SOURCE_DIR}/web/cmake/npm_packages.cmake")
add_test(NAME web.mutation
         COMMAND "${MULSHOW_NODE_EXECUTABLE}" "${MULSHOW_NODE_MODULES}/@stryker-mutator/core/bin/stryker.js" run
                 web/stryker.config.cjs
         WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
get_target_property(module_script web_module SCRIPT)
set_tests_properties(web.mutation PROPERTIES LABELS mutation ENVIRONMENT
                     "MULSHOW_PYTHON=${Python3_EXECUTABLE};MULSHOW_ORACLE_CACHE=${CMAKE_CURRENT_BINARY_DIR}/oracle;MULSHOW_MODULE_SCRIPT=${module_script}")
