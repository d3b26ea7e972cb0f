# Compiler and linker settings shared by every target of the project, in the
# one INTERFACE target mulshow::options. Warnings are on for every build;
# presets for developers and CI turn them into errors through
# CMAKE_COMPILE_WARNING_AS_ERROR.

add_library(mulshow_options INTERFACE)
add_library(mulshow::options ALIAS mulshow_options)
target_compile_features(mulshow_options INTERFACE cxx_std_20)

block(SCOPE_FOR VARIABLES)

set(gcc_like "$<CXX_COMPILER_ID:GNU,Clang,AppleClang>")
set(msvc "$<CXX_COMPILER_ID:MSVC>")

target_compile_options(
    mulshow_options
    INTERFACE "$<${gcc_like}:-Wall;-Wextra;-Wpedantic;-Wconversion;-Wsign-conversion;-Wshadow>"
              "$<${msvc}:/W4;/permissive->"
)

# 32-bit x86 compilers default to x87 arithmetic, which keeps a product in an
# 80-bit register and rounds it a second time when it is stored. SSE2 rounds
# each double product once, as polsmos2 promises; it needs a Pentium 4 or later.
# This holds however the target is reached: a cross compiler, -m32 or MinGW.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
    target_compile_options(mulshow_options INTERFACE "$<${gcc_like}:-msse2;-mfpmath=sse>")
endif()

# Linux builds carry the hardening that Debian builds its own programs with
# (dpkg-buildflags): a stack protector, printf checked against its arguments
# (_FORTIFY_SOURCE, which needs optimization), read-only relocations and
# position-independent executables. -z now is left out: binding every symbol
# at start-up costs about 1 % more instructions for two calls to printf. Each
# flag is probed, since not every target has each (GCC has no stack protector
# on Alpha or PA-RISC); the hardening tests expect what was found.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckCXXCompilerFlag)
    include(CheckLinkerFlag)
    # GCC only warns of a stack protector that the target lacks.
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(-fstack-protector-strong MULSHOW_HAVE_STACK_PROTECTOR)
    unset(CMAKE_REQUIRED_FLAGS)
    check_linker_flag(CXX LINKER:-z,relro MULSHOW_HAVE_RELRO)
    if(MULSHOW_HAVE_STACK_PROTECTOR)
        target_compile_options(mulshow_options INTERFACE -fstack-protector-strong)
    endif()
    if(MULSHOW_HAVE_RELRO)
        target_link_options(mulshow_options INTERFACE LINKER:-z,relro)
    endif()
    target_compile_options(
        mulshow_options INTERFACE -Wformat -Werror=format-security
                                  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    )
endif()

# Every target that links mulshow::options is position-independent where the
# programs are: on Linux, unless they are linked statically, since a static
# program is loaded at the address it was linked for.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT MULSHOW_STATIC)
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

# A Windows user gets .exe files that need only the system's own DLLs. They
# keep address space layout randomization (with high entropy on 64-bit
# Windows; a 32-bit PE has no room for it) and data execution prevention
# whatever the linker's defaults, and carry no link time stamp, so that two
# builds give the same bytes.
if(MINGW)
    target_link_options(
        mulshow_options INTERFACE -static-libgcc -static-libstdc++ LINKER:--dynamicbase LINKER:--nxcompat
        LINKER:--no-insert-timestamp
    )
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        target_link_options(mulshow_options INTERFACE LINKER:--high-entropy-va)
    endif()
endif()

endblock()

# CMake passes -pie to the linker of a position-independent executable once
# it knows that the toolchain supports it.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
