# Packages of the installed tree: a .tar.gz and a .deb on Linux, a .zip on
# Windows, each with the three programs in bin/ and what doc/ installs beside
# them. Every file in them carries the time stamp of source-date-epoch.cmake,
# so two builds of one commit give the same bytes.

include(cmake/source-date-epoch.cmake)

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "The mulshow developers")
set(CPACK_PACKAGE_CONTACT "The mulshow developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
# Read by cpack-project-config.cmake, which hands it to CPack's archive writer.
set(CPACK_MULSHOW_SOURCE_DATE_EPOCH ${MULSHOW_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-project-config.cmake")
# CPack takes the order of a .tar.gz or .zip from the file system and its
# owner from the user who builds it; Python rewrites them in a fixed form.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    set(CPACK_MULSHOW_PYTHON "${Python3_EXECUTABLE}")
    set(CPACK_MULSHOW_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
    set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/normalize-archives.cmake")
else()
    message(WARNING "Python 3 not found: the .tar.gz and .zip will depend on the file system and user that build them")
endif()
# Folders in the packages are rwxr-xr-x whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    include(CPack)
    return()
endif()

set(CPACK_GENERATOR TGZ DEB)

# The .deb is a Debian package of this release, revision 1, and its Maintainer
# is whoever builds it.
set(MULSHOW_PACKAGE_MAINTAINER "Unnamed Packager <set-MULSHOW_PACKAGE_MAINTAINER@example.invalid>"
    CACHE STRING "The .deb's Maintainer: name and e-mail address of whoever builds it")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MULSHOW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A lesson in three stages, each adding one idea to the one before:
mulshow1 prints two integer products computed in main, mulshow2 the same
products obtained from a multiplication routine, and mulshow3 an integer
product and a real product, rounded once to double precision and printed
with three decimals. The messages are Greek written in Latin letters.
.
The programs read no arguments, input or files, print exactly two lines
each, and report a failed write on standard output with exit status 1.")

# The files only a Debian package has: the machine-readable copyright file,
# the Debian changelog of the package's revision, and the lintian override
# that says why that changelog closes no bug. cpack-project-config.cmake adds
# the component that holds them to the .deb alone.
set(deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
string(TIMESTAMP deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license_text)
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
# In a copyright file the text is indented by one space, and a full stop
# stands for each blank line.
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")

set(deb_files "${PROJECT_BINARY_DIR}/debian")
configure_file(packaging/debian/copyright.in "${deb_files}/copyright" @ONLY)
configure_file(packaging/debian/changelog.in "${deb_files}/changelog.Debian" @ONLY)
gzip_file("${deb_files}/changelog.Debian")
install(FILES "${deb_files}/copyright" "${deb_files}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME ${PROJECT_NAME}
        COMPONENT deb EXCLUDE_FROM_ALL)

include(CPack)
