# Cross build for another Linux architecture with Debian's cross compilers
# (g++-<triple>), the programs and tests running under qemu-user. One file
# serves every Linux row of cmake/targets.cmake; the preset names the row:
#
#   cmake -DMULSHOW_TARGET=linux-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux_cross.cmake ...
#
# The sysroot is Debian's /usr/<triple>, which the cross compiler already
# searches and qemu-user is pointed at.

include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")
if(NOT MULSHOW_TARGET)
    message(FATAL_ERROR "Set MULSHOW_TARGET to a Linux target of cmake/targets.cmake, for example linux-arm64")
endif()
# CMake reads this file again in each of its compiler checks: pass the target on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MULSHOW_TARGET)
mulshow_target_row(${MULSHOW_TARGET} target)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${target_triple}")

set(CMAKE_C_COMPILER ${target_triple}-gcc)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)
list(JOIN target_flags " " CMAKE_C_FLAGS_INIT)
list(JOIN target_flags " " CMAKE_CXX_FLAGS_INIT)
list(JOIN target_link_flags " " CMAKE_EXE_LINKER_FLAGS_INIT)

set(CMAKE_FIND_ROOT_PATH "/usr/${target_triple}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs and tests run under qemu-user, when it is installed.
mulshow_runner_command(${MULSHOW_TARGET} "" "" CMAKE_CROSSCOMPILING_EMULATOR)
