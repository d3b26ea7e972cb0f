# Run by cpack after it has installed a package's files and before it packs
# them (CPACK_PRE_BUILD_SCRIPTS): for the .deb, sets its Depends to what
# dpkg-shlibdeps finds that the installed programs need.
#
# dpkg-shlibdeps reads the target's libraries from the cross sysroot when
# there is one, and names their packages with the target's architecture, as
# in libc6:arm64 (>= 2.36). That qualifier belongs to a dependency between
# architectures on one machine; a binary package of that architecture depends
# on plain libc6, so it is dropped.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
    message(FATAL_ERROR "No programs to find the dependencies of in ${CPACK_TEMPORARY_DIRECTORY}")
endif()

# dpkg-shlibdeps runs in a source package's top folder, which has debian/control.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(TOUCH "${work}/debian/control")

set(library_options "")
foreach(directory IN LISTS CPACK_MULSHOW_LIBRARY_DIRS)
    list(APPEND library_options "-l${directory}")
endforeach()
set(environment "")
if(CPACK_MULSHOW_DEB_HOST_ARCH)
    set(environment "${CMAKE_COMMAND}" -E env "DEB_HOST_ARCH=${CPACK_MULSHOW_DEB_HOST_ARCH}")
endif()
execute_process(
    COMMAND ${environment} "${CPACK_MULSHOW_DPKG_SHLIBDEPS}" -O ${library_options} ${programs}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE substitution
    ERROR_VARIABLE messages
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0 OR NOT substitution MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies for ${programs}:\n${messages}")
endif()
string(REGEX REPLACE "([a-z0-9.+-]+):[a-z][a-z0-9]*" "\\1" depends "${CMAKE_MATCH_1}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
message(STATUS "Depends: ${depends}")
