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
# GoogleTest on some targets.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)

# GCC's win32-thread runtime for MinGW-w64 has no std::mutex before GCC 13, and
# GoogleTest's Notification needs one: give it a Win32 one instead.
if(MINGW)
    include(CheckCXXSourceCompiles)
    check_cxx_source_compiles("#include <mutex>\nint main() { std::mutex m; }" MULSHOW_HAVE_STD_MUTEX)
    if(NOT MULSHOW_HAVE_STD_MUTEX)
        target_compile_options(gtest PUBLIC -include "${CMAKE_CURRENT_SOURCE_DIR}/googletest/win32_notification.hpp")
    endif()
endif()
endblock()
