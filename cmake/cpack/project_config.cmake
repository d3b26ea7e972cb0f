# Read by cpack once for each package it makes, with CPACK_GENERATOR naming
# that package's kind.

if(CPACK_MULSHOW_MISSING_PACKAGES)
    list(JOIN CPACK_MULSHOW_MISSING_PACKAGES " " missing)
    message(FATAL_ERROR "Packaging needs Debian's ${missing}, which the build did not find: "
                        "install them, then configure the build again")
endif()

# The archive writer stamps every file with SOURCE_DATE_EPOCH: the source date
# that the build read last, of the commit it built.
if(NOT EXISTS "${CPACK_MULSHOW_SOURCE_DATE_FILE}")
    message(FATAL_ERROR "Build before packaging: ${CPACK_MULSHOW_SOURCE_DATE_FILE} is missing")
endif()
file(READ "${CPACK_MULSHOW_SOURCE_DATE_FILE}" CPACK_MULSHOW_SOURCE_DATE_EPOCH)
string(STRIP "${CPACK_MULSHOW_SOURCE_DATE_EPOCH}" CPACK_MULSHOW_SOURCE_DATE_EPOCH)
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_MULSHOW_SOURCE_DATE_EPOCH}")

# Each kind of package takes its own components of the install (see
# packaging.cmake and doc/CMakeLists.txt).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(components ${CPACK_MULSHOW_DEB_COMPONENTS})
else()
    set(components ${CPACK_MULSHOW_ARCHIVE_COMPONENTS})
endif()
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 1 build_tree_and_project)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
foreach(component IN LISTS components)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${build_tree_and_project} ${component} /)
endforeach()
