# mulshow_require_packages(WHAT VARIABLE PACKAGE [VARIABLE PACKAGE ...]):
# fails the configure step where any VARIABLE, as a find_program, find_path
# or find_package left it, is empty, and names the Debian packages to
# install, each once, in the order given.

function(mulshow_require_packages what)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    set(missing "")
    set(index 0)
    while(index LESS count)
        math(EXPR next "${index} + 1")
        list(GET pairs ${index} variable)
        list(GET pairs ${next} package)
        if(NOT ${variable})
            list(APPEND missing ${package})
        endif()
        math(EXPR index "${index} + 2")
    endwhile()
    if(missing)
        list(REMOVE_DUPLICATES missing)
        list(JOIN missing " " missing)
        message(FATAL_ERROR "${what} needs ${missing}: install Debian's packages of these names")
    endif()
endfunction()
