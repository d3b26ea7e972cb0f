# Checks the version resource of a Windows program: what Explorer shows in the
# file's properties.
#
#   cmake -DRESOURCE_TOOL=<windres> -DPROGRAM=<file.exe> -DPRODUCT=<name>
#         -DVERSION=<x.y.z> -P expect_version_resource.cmake
#
# windres reads the resources back out of the program as resource script text.
# The product name, the file and product versions, the original file name and
# a description must be there.

execute_process(COMMAND "${RESOURCE_TOOL}" --input-format=coff --output-format=rc -i "${PROGRAM}"
                OUTPUT_VARIABLE resources RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${RESOURCE_TOOL} could not read the resources of ${PROGRAM}")
endif()

get_filename_component(file_name "${PROGRAM}" NAME)
set(keys ProductName ProductVersion FileVersion OriginalFilename)
set(values "${PRODUCT}" "${VERSION}" "${VERSION}" "${file_name}")
set(missing "")
foreach(entry IN ZIP_LISTS keys values)
    string(FIND "${resources}" "VALUE \"${entry_0}\", \"${entry_1}\"" position)
    if(position EQUAL -1)
        list(APPEND missing "${entry_0} \"${entry_1}\"")
    endif()
endforeach()
if(NOT resources MATCHES "VALUE \"FileDescription\", \"[^\"]+\"")
    list(APPEND missing "a FileDescription")
endif()

if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "The version resource of ${PROGRAM} lacks ${missing}:\n${resources}")
endif()
