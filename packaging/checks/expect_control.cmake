# Checks the control fields of a .deb: its package name and version, its
# Architecture, and a Depends on its architecture's C library package alone,
# without an architecture qualifier, at the lowest version that has every
# symbol version its unpacked programs ask for.
#
#   cmake -DDEB=<file> -DDPKG_DEB=<dpkg-deb> -DVERSION=<version-revision>
#         -DARCHITECTURE=<Debian architecture> -DC_LIBRARY_PACKAGE=<libc6 or libc6.1>
#         -DREADELF=<readelf> -DPROGRAMS_DIR=<unpacked bin folder> -P expect_control.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/lowest_glibc.cmake")
file(GLOB programs "${PROGRAMS_DIR}/*")
mulshow_lowest_glibc("${READELF}" "${programs}" lowest)
string(REPLACE "." "\\." lowest_pattern "${lowest}")

set(failures "")
foreach(field IN ITEMS Package Version Architecture Depends)
    execute_process(COMMAND "${DPKG_DEB}" --field "${DEB}" ${field} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${field} "${value}")
endforeach()

string(REPLACE "." "\\." library_pattern "${C_LIBRARY_PACKAGE}")
set(expected_patterns
    "Package=^mulshow$"
    "Version=^${VERSION}$"
    "Architecture=^${ARCHITECTURE}$"
    "Depends=^${library_pattern} \\(>= ${lowest_pattern}\\)$")
foreach(expectation IN LISTS expected_patterns)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${expectation}")
    set(field "${CMAKE_MATCH_1}")
    set(pattern "${CMAKE_MATCH_2}")
    if(NOT "${${field}}" MATCHES "${pattern}")
        string(APPEND failures "  ${field}: '${${field}}' does not match ${pattern}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${DEB}:\n${failures}")
endif()
