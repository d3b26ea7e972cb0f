# Checks that a program carries the hardening its platform offers.
#
#   cmake -DFORMAT=ELF|PE -DDUMP_TOOL=<readelf or objdump> -DPROGRAM=<file>
#         [-DEXPECT_RELRO=ON] [-DEXPECT_PIE=ON] [-DEXPECT_FORTIFIED=ON]
#         [-DEXPECT_HIGH_ENTROPY_VA=ON] -P expect_hardening.cmake
#
# With EXPECT_RELRO an ELF program must have read-only relocations (a
# GNU_RELRO segment); with EXPECT_PIE it must be position-independent, and
# with EXPECT_FORTIFIED call glibc's checked __printf_chk instead of printf.
# PE programs must allow address space layout randomization and data
# execution prevention, and with EXPECT_HIGH_ENTROPY_VA a randomization over
# the whole 64-bit address space.

include("${CMAKE_CURRENT_LIST_DIR}/program_headers.cmake")

set(missing "")
if(FORMAT STREQUAL "ELF")
    if(EXPECT_RELRO AND NOT headers MATCHES "\n[ \t]+GNU_RELRO[ \t]")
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
    set(flags DYNAMIC_BASE NX_COMPAT)
    if(EXPECT_HIGH_ENTROPY_VA)
        list(APPEND flags HIGH_ENTROPY_VA)
    endif()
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
