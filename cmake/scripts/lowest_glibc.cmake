# mulshow_lowest_glibc(<readelf> <programs> <out>)
#
# Sets the variable named `out` to the lowest version of the GNU C library
# that runs every one of the given ELF programs: the highest GLIBC_<version>
# that their version needs ask for. Fails for a program that needs a shared
# library other than the C library, or asks for no GLIBC version.

function(mulshow_lowest_glibc readelf programs out)
    set(lowest "")
    foreach(program IN LISTS programs)
        # readelf speaks the builder's language: its words are read in English.
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C LANGUAGE=
                                "${readelf}" --wide --dynamic --version-info "${program}"
                        OUTPUT_VARIABLE dump RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${readelf} could not read ${program}")
        endif()
        string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dump}")
        foreach(library IN LISTS needed)
            if(NOT library MATCHES "\\[libc\\.so\\.[0-9.]+\\]$")
                message(FATAL_ERROR "${program} needs ${library}, and the package depends on the C library alone")
            endif()
        endforeach()
        string(REGEX MATCHALL "Name: GLIBC_[0-9.]+" versions "${dump}")
        if(NOT versions)
            message(FATAL_ERROR "${program} asks for no version of the C library")
        endif()
        foreach(version IN LISTS versions)
            string(REGEX REPLACE "^Name: GLIBC_" "" version "${version}")
            if(NOT lowest OR version VERSION_GREATER lowest)
                set(lowest ${version})
            endif()
        endforeach()
    endforeach()
    set(${out} "${lowest}" PARENT_SCOPE)
endfunction()
