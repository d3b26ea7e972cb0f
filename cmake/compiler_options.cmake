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
# at start-up costs about 1 % more instructions for two calls to printf.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    target_compile_options(
        mulshow_options
        INTERFACE "$<${gcc_like}:-fstack-protector-strong;-Wformat;-Werror=format-security>"
                  "$<$<AND:${gcc_like},${optimized}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    )
    target_link_options(mulshow_options INTERFACE "$<${gcc_like}:LINKER:-z,relro>")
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
# keep address space layout randomization with high entropy and data
# execution prevention whatever the linker's defaults, and carry no link time
# stamp, so that two builds give the same bytes.
if(MINGW)
    target_link_options(
        mulshow_options INTERFACE -static-libgcc -static-libstdc++ LINKER:--dynamicbase LINKER:--high-entropy-va
        LINKER:--nxcompat LINKER:--no-insert-timestamp
    )
endif()

endblock()

# CMake passes -pie to the linker of a position-independent executable once
# it knows that the toolchain supports it.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
