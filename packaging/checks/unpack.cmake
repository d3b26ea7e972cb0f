# Unpacks a download into an empty folder: a .deb with dpkg-deb, a .tar.gz or
# .zip with CMake's own archive reader.
#
#   cmake -DDOWNLOAD=<file> -DDESTINATION=<folder> -DDPKG_DEB=<dpkg-deb> -P unpack.cmake

file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
if(DOWNLOAD MATCHES "\\.deb$")
    execute_process(COMMAND "${DPKG_DEB}" --extract "${DOWNLOAD}" "${DESTINATION}" COMMAND_ERROR_IS_FATAL ANY)
else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${DOWNLOAD}" WORKING_DIRECTORY "${DESTINATION}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
