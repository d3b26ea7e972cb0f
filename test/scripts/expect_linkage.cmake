# Checks that a program is one for the expected machine, and which shared
# libraries or modules it loads at start-up.
#
#   cmake -DFORMAT=ELF|PE|WASM -DDUMP_TOOL=<readelf, objdump or wasm-objdump>
#         -DPROGRAM=<file> -DMACHINE=<name> -DEXPECTED_LIBRARIES=<names>
#         -P expect_linkage.cmake
#
# EXPECTED_LIBRARIES is a list, its names separated by semicolons or commas.
# ELF programs are read with readelf (NEEDED entries; an empty list means a
# statically linked program), and MACHINE is the Machine that readelf names in
# the header, such as AArch64. PE programs are read with objdump (imported
# DLLs, compared without regard to case as Windows does); MACHINE is objdump's
# file format, such as pei-x86-64, and they must be console programs.
# WebAssembly modules are read with wasm-objdump, and the names are those of
# the modules their functions are imported from.

include("${CMAKE_CURRENT_LIST_DIR}/program_headers.cmake")

string(REPLACE "," ";" expected "${EXPECTED_LIBRARIES}")
if(FORMAT STREQUAL "ELF")
    set(library_pattern "\\(NEEDED\\)[^\n]*\\[([^]\n]+)\\]")
elseif(FORMAT STREQUAL "PE")
    set(library_pattern "DLL Name: ([^\n]+)")
    string(TOUPPER "${expected}" expected)
else()
    set(library_pattern "<- ([^.\n]+)\\.")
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

list(REMOVE_DUPLICATES actual)
list(SORT actual)
list(SORT expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${PROGRAM} loads [${actual}], expected [${expected}]")
endif()

if(FORMAT STREQUAL "ELF")
    set(machine_pattern "Machine:[ \t]+([^\n]*)")
else()
    set(machine_pattern "file format ([^ \n]*)")
endif()
string(REGEX MATCH "${machine_pattern}" machine_line "${headers}")
set(actual_machine "${CMAKE_MATCH_1}")
if(NOT actual_machine STREQUAL MACHINE)
    message(FATAL_ERROR "${PROGRAM} is not a program for ${MACHINE}, but for '${actual_machine}'")
endif()

if(FORMAT STREQUAL "PE" AND NOT headers MATCHES "Subsystem[ \t]+0+3[ \t]+\\(Windows CUI\\)")
    message(FATAL_ERROR "${PROGRAM} is not a console (CUI) program")
endif()
