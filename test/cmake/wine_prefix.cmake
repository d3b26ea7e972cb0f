# Under Wine, every test runs in the build tree's own prefix (see the MinGW-w64
# toolchain file). One setup test makes it before any other starts, so that
# tests running in parallel do not race to create it.

if(NOT CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
    return()
endif()

add_test(NAME wine.prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine_prefix)

get_property(all_tests DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM all_tests wine.prefix)
set_tests_properties(${all_tests} PROPERTIES FIXTURES_REQUIRED wine_prefix)
