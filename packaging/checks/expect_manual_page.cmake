# Checks that `man` opens the page of each program from an unpacked package's
# manual folder.
#
#   cmake -DMAN=<man> -DMANUAL_DIR=<folder with man1/> -DPROGRAMS=<names> -P expect_manual_page.cmake

foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANPAGER=cat PAGER=cat "${MAN}" -M "${MANUAL_DIR}" ${program}
                    OUTPUT_VARIABLE page ERROR_VARIABLE page)
    if(NOT page MATCHES "(^|\n)MULSHOW\\(1\\) ")
        message(FATAL_ERROR "man ${program} does not open the manual page:\n${page}")
    endif()
endforeach()
