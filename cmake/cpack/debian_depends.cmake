# Run by cpack after it has installed a package's files and before it packs
# them (CPACK_PRE_BUILD_SCRIPTS): for the .deb, sets its Depends to the target's
# C library, at the lowest version that has every symbol version the
# programs ask for.
#
# Debian's dpkg-shlibdeps would read that from the C library's symbols file,
# which Debian's cross C libraries lack: from their shlibs file it would name
# the version of the library the package was built against, higher than the
# programs need, and so keep the package off older systems that would run it.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
    message(FATAL_ERROR "No programs to find the dependencies of in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/../scripts/lowest_glibc.cmake")
mulshow_lowest_glibc("${CPACK_MULSHOW_READELF}" "${programs}" lowest)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_MULSHOW_C_LIBRARY_PACKAGE} (>= ${lowest})")
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
