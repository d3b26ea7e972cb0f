# Build for WebAssembly with the WebAssembly System Interface (WASI), with
# Debian's Clang and its wasm32-wasi sysroot in /usr (packages wasi-libc,
# libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32 and
# lld-14). Programs and tests run under Node.js's WASI, through
# run_wasi_module.mjs beside this file.

include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")
set(MULSHOW_TARGET wasm32-wasi)
mulshow_target_row(${MULSHOW_TARGET} target)

# CMake 3.25 knows no WASI system: Platform/WASI.cmake beside this file tells it.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${target_triple})
set(CMAKE_CXX_COMPILER_TARGET ${target_triple})
set(CMAKE_SYSROOT /usr)
list(JOIN target_flags " " CMAKE_C_FLAGS_INIT)
list(JOIN target_flags " " CMAKE_CXX_FLAGS_INIT)
list(JOIN target_link_flags " " CMAKE_EXE_LINKER_FLAGS_INIT)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

mulshow_runner_command(${MULSHOW_TARGET} "" "" CMAKE_CROSSCOMPILING_EMULATOR)
