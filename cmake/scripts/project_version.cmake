# mulshow_project_version(<out>): sets the variable named `out` to the version
# that project() gives in CMakeLists.txt, for scripts that run outside a build.

function(mulshow_project_version out)
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../CMakeLists.txt" top_level)
    if(NOT top_level MATCHES "project\\([^)]*VERSION[ \t\n]+([0-9]+\\.[0-9]+\\.[0-9]+)")
        message(FATAL_ERROR "CMakeLists.txt gives project() no VERSION")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
