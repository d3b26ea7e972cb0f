# Checks that a program carries the hardening its platform offers.
#
#   cmake -DFORMAT=ELF|PE -DDUMP_TOOL=<readelf or objdump> -DPROGRAM=<file>
#         [-DEXPECT_PIE=ON] [-DEXPECT_FORTIFIED=ON] -P expect_hardening.cmake
#
# ELF programs, read with `readelf -W -h -l --dyn-syms`, must have read-only
# relocations (a GNU_RELRO segment); with EXPECT_PIE they must be
# position-independent, and with EXPECT_FORTIFIED call glibc's checked
# __printf_chk instead of printf. PE programs, read with `objdump -p`, must
# allow address space layout randomization with high entropy and data
# execution prevention.

if(FORMAT STREQUAL "ELF")
    execute_process(COMMAND "${DUMP_TOOL}" -W -h -l --dyn-syms "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
elseif(FORMAT STREQUAL "PE")
    execute_process(COMMAND "${DUMP_TOOL}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
else()
    message(FATAL_ERROR "FORMAT must be ELF or PE, not '${FORMAT}'")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DUMP_TOOL} could not read ${PROGRAM}")
endif()

set(missing "")
if(FORMAT STREQUAL "ELF")
    if(NOT dump MATCHES "\n[ \t]+GNU_RELRO[ \t]")
        list(APPEND missing "read-only relocations (GNU_RELRO)")
    endif()
    if(EXPECT_PIE AND NOT dump MATCHES "Type:[ \t]+DYN ")
        list(APPEND missing "a position-independent executable (type DYN)")
    endif()
    if(EXPECT_FORTIFIED AND (NOT dump MATCHES " __printf_chk" OR dump MATCHES " printf(@|\n)"))
        list(APPEND missing "fortified printf (__printf_chk, and no plain printf)")
    endif()
else()
    string(REGEX MATCH "DllCharacteristics[^\n]*\n(([ \t]+[A-Z_]+\n)*)" characteristics "${dump}")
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
