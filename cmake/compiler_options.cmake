# Compiler and linker settings shared by every target of the project, in the
# one INTERFACE target mulshow::options. Warnings are on for every build;
# presets for developers and CI turn them into errors through
# CMAKE_COMPILE_WARNING_AS_ERROR.

add_library(mulshow_options INTERFACE)
add_library(mulshow::options ALIAS mulshow_options)
target_compile_features(mulshow_options INTERFACE cxx_std_20)

# GCC's and Clang's warnings, also for what is compiled without
# mulshow::options (the product explorer's module).
set(MULSHOW_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)

block(SCOPE_FOR VARIABLES)

set(gcc_like "$<CXX_COMPILER_ID:GNU,Clang,AppleClang>")
set(msvc "$<CXX_COMPILER_ID:MSVC>")

target_compile_options(
    mulshow_options
    INTERFACE "$<${gcc_like}:${MULSHOW_WARNINGS}>"
              "$<${msvc}:/W4;/permissive->"
)

# 32-bit x86 compilers default to x87 arithmetic, which keeps a product in an
# 80-bit register and rounds it a second time when it is stored. SSE2 rounds
# each double product once, as polsmos2 promises; it needs a Pentium 4 or later.
# This holds however the target is reached: a cross compiler, -m32 or MinGW.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
    target_compile_options(mulshow_options INTERFACE "$<${gcc_like}:-msse2;-mfpmath=sse>")
endif()

# The protections this build's programs must carry: those of its row in the
# table of targets, where it has one. A native build that the table lacks
# takes each one its toolchain has.
mulshow_this_target(this_target)
if(this_target)
    mulshow_target_facts(${this_target})
    set(required ${target_hardening})
else()
    set(required "")
endif()

# Adds a protection that the table requires or, off the table, that the probe
# `have` found; fails when the table requires one that the toolchain lacks.
function(mulshow_protection protection have)
    if(this_target AND NOT protection IN_LIST required)
        set(wanted FALSE PARENT_SCOPE)
    elseif(this_target AND NOT ${have})
        message(FATAL_ERROR "The table of targets requires ${protection} for ${this_target}, "
                            "and this toolchain has none: ${have} failed")
    else()
        set(wanted ${${have}} PARENT_SCOPE)
    endif()
endfunction()

# Linux builds carry the hardening that Debian builds its own programs with
# (dpkg-buildflags): a stack protector, printf checked against its arguments
# (_FORTIFY_SOURCE, which needs optimization), read-only relocations and
# position-independent executables. -z now is left out: binding every symbol
# at start-up costs about 1 % more instructions for two calls to printf.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    # GCC only warns of a stack protector that the target lacks.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(-fstack-protector-strong MULSHOW_HAVE_STACK_PROTECTOR)
    unset(CMAKE_REQUIRED_FLAGS)
    check_linker_flag(CXX LINKER:-z,relro MULSHOW_HAVE_RELRO)
    set(MULSHOW_HAVE_FORTIFY ON)

    mulshow_protection(stack-protector MULSHOW_HAVE_STACK_PROTECTOR)
    if(wanted)
        target_compile_options(mulshow_options INTERFACE -fstack-protector-strong)
    endif()
    mulshow_protection(relro MULSHOW_HAVE_RELRO)
    if(wanted)
        target_link_options(mulshow_options INTERFACE LINKER:-z,relro)
    endif()
    target_compile_options(mulshow_options INTERFACE -Wformat -Werror=format-security)
    mulshow_protection(fortify MULSHOW_HAVE_FORTIFY)
    if(wanted)
        target_compile_options(
            mulshow_options INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
        )
    endif()
endif()

# Every target that links mulshow::options is position-independent where the
# programs are: on Linux, unless they are linked statically, since a static
# program is loaded at the address it was linked for. Its executables are
# then linked as PIE.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT MULSHOW_STATIC AND (NOT this_target OR "pie" IN_LIST required))
    set_property(TARGET mulshow_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
else()
    set_property(TARGET mulshow_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE OFF)
endif()

# CMake passes -pie to the linker of a position-independent executable once
# it knows that the toolchain supports it; the answer is cached, for the whole
# build. A static program is never one.
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_messages LANGUAGES CXX)
if(this_target AND "pie" IN_LIST required AND NOT MULSHOW_STATIC AND NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The table of targets requires pie for ${this_target}, and this toolchain cannot link "
                        "position-independent executables:\n${pie_messages}")
endif()

if(MULSHOW_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "MULSHOW_SANITIZE needs GCC or Clang")
    endif()
    set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(mulshow_options INTERFACE ${sanitizer_flags})
    target_link_options(mulshow_options INTERFACE ${sanitizer_flags})
endif()

# A Windows user gets .exe files that need only the system's own DLLs. They
# keep address space layout randomization (with high entropy on 64-bit
# Windows; a 32-bit PE has no room for it) and data execution prevention
# whatever the linker's defaults, and carry no link time stamp, so that two
# builds give the same bytes.
if(MINGW)
    target_link_options(mulshow_options INTERFACE -static-libgcc -static-libstdc++ LINKER:--no-insert-timestamp)
    set(MULSHOW_HAVE_ASLR ON)
    set(MULSHOW_HAVE_DEP ON)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(MULSHOW_HAVE_HIGH_ENTROPY_ASLR ON)
    endif()
    foreach(protection_and_flag IN ITEMS aslr:--dynamicbase dep:--nxcompat high-entropy-aslr:--high-entropy-va)
        string(REPLACE ":" ";" protection_and_flag "${protection_and_flag}")
        list(GET protection_and_flag 0 protection)
        list(GET protection_and_flag 1 flag)
        string(TOUPPER "MULSHOW_HAVE_${protection}" have)
        string(MAKE_C_IDENTIFIER "${have}" have)
        mulshow_protection(${protection} ${have})
        if(wanted)
            target_link_options(mulshow_options INTERFACE LINKER:${flag})
        endif()
    endforeach()
endif()

endblock()
