# Run by cpack after it has made the packages (CPACK_POST_BUILD_SCRIPTS):
# rewrites each .tar.gz, .zip and .deb so that its bytes depend on its contents
# alone, not on the file system, user or time zone of the build.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.(tar\\.gz|zip|deb)$")
        execute_process(
            COMMAND "${CPACK_MULSHOW_PYTHON}" "${CPACK_MULSHOW_SOURCE_DIR}/packaging/normalize_archive.py" "${package}"
                    "${CPACK_MULSHOW_SOURCE_DATE_EPOCH}"
            COMMAND_ERROR_IS_FATAL ANY
        )
    endif()
endforeach()
