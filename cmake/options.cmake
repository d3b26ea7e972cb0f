# Every choice a build of mulshow can make, in one place. A plain
# `cmake -S . -B build` takes the defaults: the programs and their
# documentation, needing nothing beyond CMake, a build tool and a C++ compiler.
# The presets in CMakePresets.json set the rest.

option(BUILD_TESTING "Build and register the test suite (needs GoogleTest)" OFF)
option(MULSHOW_STATIC "Link the programs fully statically (Linux, with GCC or Clang)" OFF)
option(MULSHOW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report" OFF)
option(MULSHOW_LINT
       "Also register the format, manual page, shell and Python checks and valgrind's memcheck of each program" OFF)
option(MULSHOW_WEB "Also build the product explorer page (web/), with the library compiled to WebAssembly by Clang"
       OFF)
option(MULSHOW_WEB_ONLY "Build only the product explorer page, with its tests when BUILD_TESTING is on" OFF)
option(MULSHOW_MUTATION "Build nothing but the mutation test of the page's scripts by StrykerJS" OFF)
option(MULSHOW_DOC_TESTS "Also run the examples of README.md and LESSON.md, which build the programs again in a copy"
       OFF)
set(MULSHOW_PACKAGE_MAINTAINER "Unnamed Packager <set-MULSHOW_PACKAGE_MAINTAINER@example.invalid>"
    CACHE STRING "The .deb's Maintainer: name and e-mail address of whoever builds it")
set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest"
    CACHE PATH "GoogleTest sources, built when no installed GoogleTest fits the toolchain")
