# Cross build for another Linux architecture with Debian's cross compilers
# (g++-<triple>), the programs and tests running under qemu-user. One file
# serves every target; the preset names the GNU triple:
#
#   cmake -DMULSHOW_TARGET_TRIPLE=aarch64-linux-gnu \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake ...
#
# The sysroot is Debian's /usr/<triple>, which the cross compiler already
# searches and qemu-user is pointed at.

if(NOT MULSHOW_TARGET_TRIPLE)
    message(FATAL_ERROR "Set MULSHOW_TARGET_TRIPLE to a GNU triple, for example aarch64-linux-gnu")
endif()
# CMake reads this file again in each of its compiler checks: pass the triple on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MULSHOW_TARGET_TRIPLE)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${MULSHOW_TARGET_TRIPLE}")

set(CMAKE_C_COMPILER ${MULSHOW_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MULSHOW_TARGET_TRIPLE}-g++)

set(target_sysroot "/usr/${MULSHOW_TARGET_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH "${target_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user names most architectures as the triple does; 32-bit x86 is i386
# and 32-bit ARM is arm, whatever the triple's variant.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    set(qemu_architecture i386)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    set(qemu_architecture arm)
else()
    set(qemu_architecture ${CMAKE_SYSTEM_PROCESSOR})
endif()

# The loader and C library come from the sysroot. QEMU_LD_PREFIX says so
# rather than qemu's -L, which `cmake -P` would take as its own option when the
# emulator is passed on to a test script. env(1) sets it and execs qemu with
# the descriptors as they are; `cmake -E env` would reopen a closed stdout.
find_program(QEMU_EXECUTABLE qemu-${qemu_architecture})
find_program(ENV_EXECUTABLE env)
if(QEMU_EXECUTABLE AND ENV_EXECUTABLE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ENV_EXECUTABLE};QEMU_LD_PREFIX=${target_sysroot};${QEMU_EXECUTABLE}")
endif()
