# Packages of the installed tree: a .deb and a .tar.gz on Linux, a .zip on
# Windows, a .tar.gz for WebAssembly, each with the programs in bin/ and what
# doc/ installs beside them. Every file in them carries the source date (source_date.cmake), so two
# builds of one commit give the same bytes.

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "${MULSHOW_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
# The WebAssembly modules are linked stripped (the table of targets' link
# flags): llvm-strip would only write them again, a few bytes longer.
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    set(CPACK_STRIP_FILES OFF)
endif()
# Read by cpack/project_config.cmake when it packs, which hands it to CPack's
# archive writer: the source date of the last build.
set(CPACK_MULSHOW_SOURCE_DATE_FILE "${MULSHOW_SOURCE_DATE_FILE}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack/project_config.cmake")
# Folders in the packages are rwxr-xr-x whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian packages that packaging needs and this machine lacks: the build
# and install work without them, and cpack names them when it is asked for a
# package (cpack/project_config.cmake).
set(CPACK_MULSHOW_MISSING_PACKAGES "")

# CPack takes the order of a package's entries from the file system, their
# owner from the user who builds it and a .deb's member modes from the umask;
# Python rewrites each package in a fixed form.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    set(CPACK_MULSHOW_PYTHON "${Python3_EXECUTABLE}")
    set(CPACK_MULSHOW_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
    set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack/normalize_archives.cmake")
else()
    list(APPEND CPACK_MULSHOW_MISSING_PACKAGES python3)
endif()

# What this build packages, from its row of the table of targets:
# - a Linux build a .deb of its dynamic programs, as Debian wants them;
# - a static Linux build (MULSHOW_STATIC) the .tar.gz, whose programs then
#   need no C library on the machine that runs them; where the table says
#   static programs cannot be proven, the dynamic build makes the .tar.gz;
# - a Windows build the .zip, a WebAssembly build the .tar.gz.
# Each is named after the target's download: mulshow-<version>-linux-arm64.tar.gz,
# mulshow-<version>-win64.zip, and Debian's mulshow_<version>-1_arm64.deb.
mulshow_this_target(package_target)
if(package_target)
    mulshow_target_facts(${package_target})
    if(target_download)
        set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${target_download}")
    endif()
endif()

# A .deb lays its files out as Debian does; an archive puts README.md,
# LICENSE and CHANGELOG.md at its top (see doc/CMakeLists.txt). Read by
# cpack/project_config.cmake.
set(CPACK_MULSHOW_DEB_COMPONENTS programs manual manual_links docdir deb)
set(CPACK_MULSHOW_ARCHIVE_COMPONENTS programs manual archive)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    include(CPack)
    return()
endif()
if(NOT GZIP_EXECUTABLE)
    list(APPEND CPACK_MULSHOW_MISSING_PACKAGES gzip)
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR MULSHOW_STATIC)
    set(CPACK_GENERATOR TGZ)
    include(CPack)
    return()
endif()

if(package_target AND NOT target_dynamic_archive)
    set(CPACK_GENERATOR DEB)
else()
    set(CPACK_GENERATOR TGZ DEB)
endif()
# CPack's DEB generator asks file(1) which installed files are programs; the
# Depends comes from the C library versions the programs ask readelf for.
find_program(FILE_EXECUTABLE file)
if(NOT FILE_EXECUTABLE)
    list(APPEND CPACK_MULSHOW_MISSING_PACKAGES file)
endif()
if(NOT CMAKE_READELF)
    list(APPEND CPACK_MULSHOW_MISSING_PACKAGES binutils)
endif()
set(CPACK_MULSHOW_READELF "${CMAKE_READELF}")

# The .deb is a Debian package of this release, revision 1, and its Maintainer
# is whoever builds it.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MULSHOW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Architecture is the target's, not the building machine's. Depends is on
# the target's C library alone (cpack/debian_depends.cmake): libc6, or libc6.1
# where the library is libc.so.6.1.
if(package_target)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${target_debian_architecture})
    set(c_library ${target_loads})
else()
    set(c_library libc.so.6)
endif()
string(REGEX REPLACE "^lib(.+)\\.so\\.(.+)$" "lib\\1\\2" CPACK_MULSHOW_C_LIBRARY_PACKAGE "${c_library}")
list(APPEND CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack/debian_depends.cmake")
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
# that says why that changelog closes no bug. cpack/project_config.cmake adds
# the component that holds them to the .deb alone.
block(SCOPE_FOR VARIABLES)
set(deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license_text)
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
# In a copyright file the text is indented by one space, and a full stop
# stands for each blank line.
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")

set(deb_files "${PROJECT_BINARY_DIR}/debian")
configure_file(packaging/debian/copyright.in "${deb_files}/copyright" @ONLY)
configure_dated("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${deb_files}/changelog.Debian"
                "%a, %d %b %Y %H:%M:%S +0000" deb_version PROJECT_VERSION MULSHOW_PACKAGE_MAINTAINER)
install(FILES "${deb_files}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT deb EXCLUDE_FROM_ALL)
install_documentation("${deb_files}/changelog.Debian" changelog.Debian "${CMAKE_INSTALL_DOCDIR}"
                      MADE_BY ${dated_target} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES packaging/debian/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME ${PROJECT_NAME}
        COMPONENT deb EXCLUDE_FROM_ALL)
endblock()

include(CPack)
