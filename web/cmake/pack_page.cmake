# Packs the page into a .zip: the files in one folder named after the archive,
# each rw-r--r-- and the folder rwxr-xr-x whatever the umask, then rewritten
# by normalize_archive.py in a fixed order with the source date as every time
# stamp, so that two builds of one commit give the same bytes.
#
#   cmake -DFILES=<file;...> -DOUTPUT=<name>.zip -DSOURCE_DATE_FILE=<file> -DPYTHON=<python3>
#         -DNORMALIZE=<normalize_archive.py> -P pack_page.cmake

cmake_minimum_required(VERSION 3.25)

get_filename_component(folder "${OUTPUT}" NAME_WLE)
get_filename_component(staging "${OUTPUT}" DIRECTORY)
set(staging "${staging}/web-archive")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}/${folder}")
file(CHMOD "${staging}/${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                              WORLD_READ WORLD_EXECUTE)
file(COPY ${FILES} DESTINATION "${staging}/${folder}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(STRINGS "${SOURCE_DATE_FILE}" epoch LIMIT_COUNT 1)
file(REMOVE "${OUTPUT}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}" --format=zip "${folder}"
    WORKING_DIRECTORY "${staging}"
    COMMAND_ERROR_IS_FATAL ANY
)
execute_process(COMMAND "${PYTHON}" "${NORMALIZE}" "${OUTPUT}" "${epoch}" COMMAND_ERROR_IS_FATAL ANY)
