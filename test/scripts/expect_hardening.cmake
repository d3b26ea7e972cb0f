# Checks that a program carries the hardening its platform offers.
#
#   cmake -DFORMAT=ELF|PE -DDUMP_TOOL=<readelf or objdump> -DPROGRAM=<file>
#         [-DEXPECT_RELRO=ON] [-DEXPECT_PIE=ON] [-DEXPECT_FORTIFY=ON]
#         [-DEXPECT_ASLR=ON] [-DEXPECT_DEP=ON] [-DEXPECT_HIGH_ENTROPY_ASLR=ON]
#         -P expect_hardening.cmake
#
# With EXPECT_RELRO an ELF program must have read-only relocations (a
# GNU_RELRO segment); with EXPECT_PIE it must be position-independent, and
# with EXPECT_FORTIFY call glibc's checked __printf_chk instead of printf.
# A PE program must allow address space layout randomization with
# EXPECT_ASLR, over the whole 64-bit address space with
# EXPECT_HIGH_ENTROPY_ASLR, and data execution prevention with EXPECT_DEP.

include("${CMAKE_CURRENT_LIST_DIR}/program_headers.cmake")

set(missing "")
if(FORMAT STREQUAL "ELF")
    if(EXPECT_RELRO AND NOT headers MATCHES "\n[ \t]+GNU_RELRO[ \t]")
        list(APPEND missing "read-only relocations (GNU_RELRO)")
    endif()
    if(EXPECT_PIE AND NOT headers MATCHES "Type:[ \t]+DYN ")
        list(APPEND missing "a position-independent executable (type DYN)")
    endif()
    if(EXPECT_FORTIFY AND (NOT headers MATCHES " __printf_chk" OR headers MATCHES " printf(@|\n)"))
        list(APPEND missing "fortified printf (__printf_chk, and no plain printf)")
    endif()
else()
    string(REGEX MATCH "DllCharacteristics[^\n]*\n(([ \t]+[A-Z_]+\n)*)" characteristics "${headers}")
    set(flags "")
    foreach(protection_and_flag IN ITEMS ASLR:DYNAMIC_BASE DEP:NX_COMPAT HIGH_ENTROPY_ASLR:HIGH_ENTROPY_VA)
        string(REPLACE ":" ";" protection_and_flag "${protection_and_flag}")
        list(GET protection_and_flag 0 protection)
        list(GET protection_and_flag 1 flag)
        if(EXPECT_${protection})
            list(APPEND flags ${flag})
        endif()
    endforeach()
    foreach(flag IN LISTS flags)
        if(NOT characteristics MATCHES "[ \t]${flag}\n")
            list(APPEND missing "DLL characteristic ${flag}")
        endif()
    endforeach()
endif()

if(missing)
    list(JOIN missing "; " missing)
    message(FATAL_ERROR "${PROGRAM} lacks ${missing}")
endif()
