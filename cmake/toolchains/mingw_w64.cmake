# Cross build for Windows with Debian's MinGW-w64 compilers (the win32-thread
# variant, which needs no winpthread DLL). One file serves both Windows rows of
# cmake/targets.cmake, named in MULSHOW_TARGET: `windows` (x86-64), whose
# programs and tests run under Wine in a quiet prefix of the build tree's own
# (see wine.env), and `windows-i686` (32-bit x86), which nothing here can run.

include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")
if(NOT MULSHOW_TARGET)
    message(FATAL_ERROR "Set MULSHOW_TARGET to a Windows target of cmake/targets.cmake, for example windows")
endif()
# CMake reads this file again in each of its compiler checks: pass the target on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MULSHOW_TARGET)
mulshow_target_row(${MULSHOW_TARGET} target)

set(CMAKE_SYSTEM_NAME Windows)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${target_triple}")

set(CMAKE_C_COMPILER ${target_triple}-gcc-win32)
set(CMAKE_CXX_COMPILER ${target_triple}-g++-win32)
set(CMAKE_RC_COMPILER ${target_triple}-windres)
list(JOIN target_flags " " CMAKE_C_FLAGS_INIT)
list(JOIN target_flags " " CMAKE_CXX_FLAGS_INIT)
list(JOIN target_link_flags " " CMAKE_EXE_LINKER_FLAGS_INIT)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs and tests of the x86-64 target run under Wine, when it is installed.
mulshow_runner_command(${MULSHOW_TARGET} "${CMAKE_BINARY_DIR}/wine-prefix" "" CMAKE_CROSSCOMPILING_EMULATOR)
