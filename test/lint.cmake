# Checks that gate every change beside the compilers' own (the `lint` preset
# also runs clang-tidy and cppcheck on each file as it compiles): the format of
# every source here, the manual page's roff, and each program under valgrind's
# memcheck, registered with the program's other tests.

option(MULSHOW_LINT "Register the format, manual page and memcheck tests" OFF)
if(NOT MULSHOW_LINT)
    return()
endif()

find_program(CLANG_FORMAT_EXECUTABLE clang-format REQUIRED)
find_program(VALGRIND_EXECUTABLE valgrind REQUIRED)
find_program(MANDOC_EXECUTABLE mandoc REQUIRED)

file(GLOB_RECURSE formatted_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/multiply/*.[ch]pp" "${PROJECT_SOURCE_DIR}/programs/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/test/*.[ch]pp")
add_test(NAME lint.format COMMAND "${CLANG_FORMAT_EXECUTABLE}" --dry-run -Werror ${formatted_sources})

add_test(NAME lint.manual COMMAND "${MANDOC_EXECUTABLE}" -Tlint "${PROJECT_SOURCE_DIR}/doc/mulshow.1")
