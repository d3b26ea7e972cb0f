# The lesson's own tests, included by test/CMakeLists.txt: its helper programs
# against Python's exact arithmetic (check_helpers.py).

block(SCOPE_FOR VARIABLES)
set(lesson "${PROJECT_SOURCE_DIR}/lesson")

if(TARGET lesson_double_bits AND TARGET lesson_int_bits)
    add_test(NAME lesson.helpers COMMAND "${Python3_EXECUTABLE}" "${lesson}/check_helpers.py"
                                         "$<TARGET_FILE:lesson_double_bits>" "$<TARGET_FILE:lesson_int_bits>")
    set_tests_properties(lesson.helpers PROPERTIES LABELS lesson)
endif()

if(MULSHOW_LINT)
    file(GLOB python_sources CONFIGURE_DEPENDS "${lesson}/*.py")
    add_test(NAME lint.lesson_python COMMAND "${FLAKE8_EXECUTABLE}" ${python_sources}
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
endif()
endblock()
