# Checks that gate every change beside the compilers' own (the `lint` preset
# also runs clang-tidy and cppcheck on each file as it compiles): the format of
# every C++ source here, the manual page's roff, the shell scripts with
# shellcheck, the Python scripts with flake8, the JavaScript with ESLint (from
# npm, as web/package-lock.json pins it), and each program under valgrind's
# memcheck, registered with the program's other tests.

if(NOT MULSHOW_LINT)
    return()
endif()

block(SCOPE_FOR VARIABLES)
set(tools clang-format mandoc shellcheck flake8 valgrind)
set(missing "")
foreach(tool IN LISTS tools)
    string(TOUPPER "${tool}" variable)
    string(MAKE_C_IDENTIFIER "${variable}_EXECUTABLE" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
        list(APPEND missing ${tool})
    endif()
endforeach()
if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "MULSHOW_LINT needs ${missing}: install Debian's packages of the same names")
endif()

file(GLOB_RECURSE cpp_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/multiply/*.[ch]pp" "${PROJECT_SOURCE_DIR}/programs/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/test/*.[ch]pp" "${PROJECT_SOURCE_DIR}/lesson/*.[ch]pp"
     "${PROJECT_SOURCE_DIR}/web/*.[ch]pp")
add_test(NAME lint.format COMMAND "${CLANG_FORMAT_EXECUTABLE}" --dry-run -Werror ${cpp_sources})

add_test(NAME lint.manual COMMAND "${MANDOC_EXECUTABLE}" -Tlint "${PROJECT_BINARY_DIR}/doc/mulshow.1")

# -x follows each `source`, from the top of the repository as the scripts run.
add_test(NAME lint.shell COMMAND "${SHELLCHECK_EXECUTABLE}" -x "${PROJECT_SOURCE_DIR}/.ci/run"
                                 "${PROJECT_SOURCE_DIR}/.ci/plain_build.sh" "${PROJECT_SOURCE_DIR}/bench/startup.sh" "${PROJECT_SOURCE_DIR}/bench/module_sizes.sh"
                                 "${PROJECT_SOURCE_DIR}/packaging/dist" "${PROJECT_SOURCE_DIR}/packaging/pack"
                                 "${PROJECT_SOURCE_DIR}/cmake/scripts/read_list.sh"
         WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

file(GLOB_RECURSE python_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/*.py"
     "${PROJECT_SOURCE_DIR}/packaging/*.py"
     "${PROJECT_SOURCE_DIR}/test/*.py" "${PROJECT_SOURCE_DIR}/web/*.py")
# flake8 reads its settings (.flake8) from the folder it runs in.
add_test(NAME lint.python COMMAND "${FLAKE8_EXECUTABLE}" ${python_sources} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

include("${PROJECT_SOURCE_DIR}/web/cmake/npm_packages.cmake")
mulshow_add_eslint_test(lint.javascript)
endblock()
