# Checks which shared libraries a program loads at start-up, and that it is a
# program for the expected machine.
#
#   cmake -DFORMAT=ELF|PE -DDUMP_TOOL=<readelf or objdump> -DPROGRAM=<file>
#         -DEXPECTED_LIBRARIES=<comma-separated names> [-DELF_MACHINE=<name>]
#         -P expect_linkage.cmake
#
# ELF programs are read with readelf (NEEDED entries); an empty list means a
# statically linked program. ELF_MACHINE is the Machine that readelf names in
# the header, such as AArch64. PE programs are read with objdump (imported
# DLLs, compared without regard to case as Windows does) and must also be
# x86-64 console programs.

include("${CMAKE_CURRENT_LIST_DIR}/program_headers.cmake")

string(REPLACE "," ";" expected "${EXPECTED_LIBRARIES}")
if(FORMAT STREQUAL "ELF")
    set(library_pattern "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]")
else()
    set(library_pattern "DLL Name: ([^\n]+)")
    string(TOUPPER "${expected}" expected)
endif()

string(REGEX MATCHALL "${library_pattern}" entries "${headers}")
set(actual "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "${library_pattern}" "\\1" library "${entry}")
    string(STRIP "${library}" library)
    if(FORMAT STREQUAL "PE")
        string(TOUPPER "${library}" library)
    endif()
    list(APPEND actual "${library}")
endforeach()

list(SORT actual)
list(SORT expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${PROGRAM} loads [${actual}], expected [${expected}]")
endif()

if(FORMAT STREQUAL "ELF" AND DEFINED ELF_MACHINE)
    if(NOT headers MATCHES "Machine:[ \t]+${ELF_MACHINE}\n")
        string(REGEX MATCH "Machine:[^\n]*" actual_machine "${headers}")
        message(FATAL_ERROR "${PROGRAM} is not a program for ${ELF_MACHINE} (${actual_machine})")
    endif()
endif()

if(FORMAT STREQUAL "PE")
    if(NOT headers MATCHES "file format pei-x86-64")
        message(FATAL_ERROR "${PROGRAM} is not an x86-64 PE program")
    endif()
    if(NOT headers MATCHES "Subsystem[ \t]+0+3[ \t]+\\(Windows CUI\\)")
        message(FATAL_ERROR "${PROGRAM} is not a console (CUI) program")
    endif()
endif()
