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
target_compile_options(mulshow_options INTERFACE "$<${gcc_like}:${MULSHOW_WARNINGS}>"
                                                 "$<$<CXX_COMPILER_ID:MSVC>:/W4;/permissive->")

# 32-bit x86 compilers default to x87 arithmetic, which keeps a product in an
# 80-bit register and rounds it a second time when it is stored. SSE2 rounds
# each double product once, as polsmos2 promises; it needs a Pentium 4 or later.
# This holds however the target is reached: a cross compiler, -m32 or MinGW.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
    target_compile_options(mulshow_options INTERFACE "$<${gcc_like}:-msse2;-mfpmath=sse>")
endif()

# The protections each build's programs carry, each with the probe that says
# whether the toolchain has it and the options that apply it. Linux builds
# carry what Debian builds its own programs with (dpkg-buildflags): a stack
# protector, printf checked against its arguments (_FORTIFY_SOURCE, which
# needs optimization), read-only relocations and position-independent
# executables, static ones too. -z now is left out: binding every symbol at
# start-up costs about 1 % more instructions for the few calls to printf.
# Windows programs keep address space layout randomization (with high entropy
# on 64-bit Windows; a 32-bit PE has no room for it) and data execution
# prevention whatever the linker's defaults.
set(protections "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    include(CheckPIESupported)
    # GCC only warns of a stack protector that the target lacks.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(-fstack-protector-strong MULSHOW_HAVE_STACK_PROTECTOR)
    unset(CMAKE_REQUIRED_FLAGS)
    check_linker_flag(CXX LINKER:-z,relro MULSHOW_HAVE_RELRO)
    set(MULSHOW_HAVE_FORTIFY ON)
    # CMake links a position-independent executable as such (-pie) once it
    # knows that the toolchain can. A static one needs -static-pie instead
    # (programs/CMakeLists.txt), which a later -pie would undo.
    if(MULSHOW_STATIC)
        check_linker_flag(CXX -static-pie MULSHOW_HAVE_STATIC_PIE)
        set(have_pie MULSHOW_HAVE_STATIC_PIE)
        # ld only warns where it ignores -z pack-relative-relocs.
        check_linker_flag(CXX LINKER:--fatal-warnings,-z,pack-relative-relocs MULSHOW_HAVE_RELR)
    else()
        check_pie_supported(LANGUAGES CXX)
        set(have_pie CMAKE_CXX_LINK_PIE_SUPPORTED)
    endif()
    list(APPEND protections "stack-protector|MULSHOW_HAVE_STACK_PROTECTOR|-fstack-protector-strong|"
         "relro|MULSHOW_HAVE_RELRO||LINKER:-z,relro" "fortify|MULSHOW_HAVE_FORTIFY||" "pie|${have_pie}||")
    target_compile_options(mulshow_options INTERFACE -Wformat -Werror=format-security)
elseif(MINGW)
    target_link_options(mulshow_options INTERFACE -static-libgcc -static-libstdc++ LINKER:--no-insert-timestamp)
    set(MULSHOW_HAVE_HIGH_ENTROPY_ASLR OFF)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(MULSHOW_HAVE_HIGH_ENTROPY_ASLR ON)
    endif()
    list(APPEND protections "aslr|MINGW||LINKER:--dynamicbase" "dep|MINGW||LINKER:--nxcompat"
         "high-entropy-aslr|MULSHOW_HAVE_HIGH_ENTROPY_ASLR||LINKER:--high-entropy-va")
endif()

# Each protection that the build's row of the table of targets requires, or
# off the table each one the toolchain has, is applied; one that the row
# requires and the toolchain lacks fails here, and so does one that the row
# names and nothing here applies.
mulshow_this_target(this_target)
if(this_target)
    mulshow_target_row(${this_target} row)
    # Where the C library has no position-independent static start (the
    # table's NO_STATIC_PIE), a static program is linked at a fixed address.
    if(MULSHOW_STATIC AND row_no_static_pie)
        list(REMOVE_ITEM row_hardening pie)
    endif()
endif()
set(applied "")
foreach(protection IN LISTS protections)
    string(REPLACE "|" ";" protection "${protection}")
    list(GET protection 0 name)
    list(GET protection 1 have)
    list(GET protection 2 compile_flag)
    list(GET protection 3 link_flag)
    if(this_target AND NOT name IN_LIST row_hardening)
        continue()
    elseif(this_target AND NOT ${have})
        message(FATAL_ERROR "The table of targets requires ${name} for ${this_target}, and this toolchain has none: "
                            "${have} failed")
    elseif(${have})
        target_compile_options(mulshow_options INTERFACE ${compile_flag})
        target_link_options(mulshow_options INTERFACE ${link_flag})
        list(APPEND applied ${name})
    endif()
endforeach()
if("fortify" IN_LIST applied)
    target_compile_options(mulshow_options
                           INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
foreach(name IN LISTS row_hardening)
    if(NOT name IN_LIST applied)
        message(FATAL_ERROR "The table of targets requires ${name} for ${this_target}, and no setting here applies it")
    endif()
endforeach()
# A static-pie program applies its own relative relocations at each start,
# which costs fewer instructions with them packed (RELR): wherever the linker
# can, unless the row says NO_RELR. A dynamic program has a few, which packed
# cost the loader more than they save, and would need glibc 2.36 to run.
if(MULSHOW_STATIC AND "pie" IN_LIST applied AND NOT row_no_relr)
    if(this_target AND NOT MULSHOW_HAVE_RELR)
        message(FATAL_ERROR "The table of targets packs the relocations of ${this_target}'s static-pie programs, "
                            "and this linker cannot (MULSHOW_HAVE_RELR failed): say NO_RELR in its row")
    elseif(MULSHOW_HAVE_RELR)
        target_link_options(mulshow_options INTERFACE LINKER:-z,pack-relative-relocs)
    endif()
endif()
# Every target that links mulshow::options is position-independent where the
# programs are, libraries and GoogleTest included.
if("pie" IN_LIST applied)
    set_property(TARGET mulshow_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
else()
    set_property(TARGET mulshow_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE OFF)
endif()

if(MULSHOW_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "MULSHOW_SANITIZE needs GCC or Clang")
    endif()
    set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(mulshow_options INTERFACE ${sanitizer_flags})
    target_link_options(mulshow_options INTERFACE ${sanitizer_flags})
endif()

endblock()
