# Finds Python 3 for the tests and checks, as find_package(Python3) does, and
# sets Python3_EXECUTABLE to the interpreter itself. The tests start Python
# hundreds of times; where python3 on PATH is a launcher that picks an
# interpreter (pyenv's shim runs several shell scripts before Python), each
# start would pay for the launcher again, so they run the one it picks.

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                    OUTPUT_VARIABLE mulshow_python OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE mulshow_python_failed)
    if(NOT mulshow_python_failed AND EXISTS "${mulshow_python}")
        set(Python3_EXECUTABLE "${mulshow_python}")
    endif()
    unset(mulshow_python)
    unset(mulshow_python_failed)
endif()
