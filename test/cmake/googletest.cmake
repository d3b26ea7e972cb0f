# GoogleTest for the routine tests: the installed package where it fits the
# toolchain, else built from the sources Debian's googletest package ships
# (as a cross build to Windows must).

find_package(GTest QUIET)
if(GTest_FOUND)
    return()
endif()

block(SCOPE_FOR VARIABLES)
if(NOT EXISTS "${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest not found: install Debian's libgtest-dev, or googletest for a cross build, "
                        "or configure with -DBUILD_TESTING=OFF to build the programs alone")
endif()

set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
set(gtest_force_shared_crt ON)
add_subdirectory("${GOOGLETEST_SOURCE_DIR}" googletest EXCLUDE_FROM_ALL SYSTEM)
# Warnings as errors are for our own code: GCC reports false positives inside
# GoogleTest on some targets. The test program is position-independent where
# the programs are, so GoogleTest must be too: not every cross compiler
# defaults to it (Alpha's and PA-RISC's do not).
get_target_property(position_independent mulshow_options INTERFACE_POSITION_INDEPENDENT_CODE)
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF
                                                  POSITION_INDEPENDENT_CODE ${position_independent})
# GoogleTest's one large source is the longest step of a cross build, and
# most of its time goes to optimizing it. How fast the framework runs our few
# tests does not matter, so it is compiled without optimization, and its
# main() alike (the option comes after the build type's -O flag, so it is
# the one that counts).
target_compile_options(gtest PRIVATE -O0)
target_compile_options(gtest_main PRIVATE -O0)

# GCC's win32-thread runtime for MinGW-w64 has no std::mutex before GCC 13, and
# GoogleTest's Notification needs one: give it a Win32 one instead.
if(MINGW)
    include(CheckCXXSourceCompiles)
    check_cxx_source_compiles("#include <mutex>\nint main() { std::mutex m; }" MULSHOW_HAVE_STD_MUTEX)
    if(NOT MULSHOW_HAVE_STD_MUTEX)
        target_compile_options(gtest PUBLIC -include "${CMAKE_CURRENT_SOURCE_DIR}/googletest/win32_notification.hpp")
    endif()
endif()

# WASI has no threads, and no dup() to capture a stream with; GoogleTest asks
# for exceptions, which the target's C++ library lacks (cmake/targets.cmake).
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    target_compile_definitions(gtest PUBLIC GTEST_HAS_PTHREAD=0 GTEST_HAS_STREAM_REDIRECTION=0)
    target_compile_options(gtest PRIVATE -fno-exceptions)
endif()
endblock()
