# The source date, worked out at every build by scripts/source_date_epoch.cmake
# into the file MULSHOW_SOURCE_DATE_FILE, and configure_dated(): what dates
# the manual page and the downloads.

set(MULSHOW_SOURCE_DATE_FILE "${PROJECT_BINARY_DIR}/source_date_epoch.txt")
add_custom_target(
    source_date ALL
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DOUTPUT=${MULSHOW_SOURCE_DATE_FILE}"
            -P "${PROJECT_SOURCE_DIR}/cmake/scripts/source_date_epoch.cmake"
    BYPRODUCTS "${MULSHOW_SOURCE_DATE_FILE}"
    COMMENT "Reading the source date"
    VERBATIM
)
# packaging/pack, run with SOURCE_DATE_EPOCH read from that file.
set(MULSHOW_PACK sh -c "SOURCE_DATE_EPOCH=$(cat \"$0\") exec \"$@\"" "${MULSHOW_SOURCE_DATE_FILE}"
    "${PROJECT_SOURCE_DIR}/packaging/pack")

# configure_dated(<template> <output> <strftime format> <out> [VARIABLE...])
#
# Fills in <template> at build time as configure_file(@ONLY) would, with
# @SOURCE_DATE@ the source date in <format>, in UTC, and each named VARIABLE
# its current value; <output> is made again whenever the source date changes.
# Sets the variable named <out> to the target that makes <output>, for targets
# of other folders that use it to depend on.
function(configure_dated template output format out)
    set(definitions "")
    foreach(variable IN LISTS ARGN)
        list(APPEND definitions "-D${variable}=${${variable}}")
    endforeach()
    get_filename_component(template "${template}" ABSOLUTE)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DINPUT=${template}" "-DOUTPUT=${output}"
                "-DSOURCE_DATE_FILE=${MULSHOW_SOURCE_DATE_FILE}" "-DDATE_FORMAT=${format}" ${definitions}
                -P "${PROJECT_SOURCE_DIR}/cmake/scripts/configure_dated.cmake"
        DEPENDS "${template}" "${MULSHOW_SOURCE_DATE_FILE}" "${PROJECT_SOURCE_DIR}/cmake/scripts/configure_dated.cmake"
        COMMENT "Dating ${output}"
        VERBATIM
    )
    get_filename_component(name "${output}" NAME)
    string(MAKE_C_IDENTIFIER "dated_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${output}")
    # The source date file is made by another target: a file-level dependency
    # alone lets a parallel Makefile build look for it before it exists.
    add_dependencies(${target} source_date)
    set(${out} ${target} PARENT_SCOPE)
endfunction()
