# Checks that a program carries the hardening its platform offers.
#
#   cmake -DFORMAT=ELF|PE -DDUMP_TOOL=<readelf or objdump> -DPROGRAM=<file>
#         [-DEXPECT_PIE=ON] [-DEXPECT_FORTIFIED=ON] -P expect_hardening.cmake
#
# ELF programs must have read-only relocations (a GNU_RELRO segment); with
# EXPECT_PIE they must be position-independent, and with EXPECT_FORTIFIED call
# glibc's checked __printf_chk instead of printf. PE programs must allow
# address space layout randomization with high entropy and data execution
# prevention.

include("${CMAKE_CURRENT_LIST_DIR}/program_headers.cmake")

set(missing "")
if(FORMAT STREQUAL "ELF")
    if(NOT headers MATCHES "\n[ \t]+GNU_RELRO[ \t]")
        list(APPEND missing "read-only relocations (GNU_RELRO)")
    endif()
    if(EXPECT_PIE AND NOT headers MATCHES "Type:[ \t]+DYN ")
        list(APPEND missing "a position-independent executable (type DYN)")
    endif()
    if(EXPECT_FORTIFIED AND (NOT headers MATCHES " __printf_chk" OR headers MATCHES " printf(@|\n)"))
        list(APPEND missing "fortified printf (__printf_chk, and no plain printf)")
    endif()
else()
    string(REGEX MATCH "DllCharacteristics[^\n]*\n(([ \t]+[A-Z_]+\n)*)" characteristics "${headers}")
    foreach(flag IN ITEMS DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)
        if(NOT characteristics MATCHES "[ \t]${flag}\n")
            list(APPEND missing "DLL characteristic ${flag}")
        endif()
    endforeach()
endif()

if(missing)
    list(JOIN missing "; " missing)
    message(FATAL_ERROR "${PROGRAM} lacks ${missing}")
endif()
