# Compiler and linker settings shared by every target of the project, in the
# one INTERFACE target mulshow::options. Warnings are on for every build;
# presets for developers and CI turn them into errors through
# CMAKE_COMPILE_WARNING_AS_ERROR.

option(MULSHOW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report" OFF)

add_library(mulshow_options INTERFACE)
add_library(mulshow::options ALIAS mulshow_options)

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

if(MULSHOW_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "MULSHOW_SANITIZE needs GCC or Clang")
    endif()
    set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(mulshow_options INTERFACE ${sanitizer_flags})
    target_link_options(mulshow_options INTERFACE ${sanitizer_flags})
endif()

# A Windows user gets .exe files that need only the system's own DLLs.
if(MINGW)
    target_link_options(mulshow_options INTERFACE -static-libgcc -static-libstdc++)
endif()
