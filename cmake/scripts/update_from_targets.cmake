# Writes what follows from the table of targets (targets.cmake) into the files
# that cannot read it themselves: the presets of each target,
# cmake/presets/targets.json, and the table of targets for people,
# doc/targets.md.
#
#   cmake -P cmake/scripts/update_from_targets.cmake             # writes both
#   cmake -DCHECK=ON -P cmake/scripts/update_from_targets.cmake  # fails if one is stale
#
# With CHECK it also fails when CMakePresets.json has a workflow of its own for a
# target, which the generated one would clash with.

cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
include("${source_dir}/cmake/targets.cmake")
get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)

# How the tests of a target run, for people.
function(describe_runner out)
    if(target_runner STREQUAL "native")
        set(text "natively")
    elseif(target_runner STREQUAL "none")
        set(text "built and checked, not run: ${target_why_not_run}")
    elseif(target_runner STREQUAL "wine")
        set(text "under Wine")
    elseif(target_runner STREQUAL "node")
        set(text "under Node.js's WASI")
    else()
        set(text "under `${target_runner}`")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The presets: for each target whose workflow carries its name, a configure,
# build, test and workflow preset, all of that name.
set(configure "")
set(build "")
set(test "")
set(workflow "")
foreach(target IN LISTS targets)
    mulshow_target_row(${target} target)
    if(NOT target_workflows STREQUAL target)
        continue()
    endif()
    if(target_runner STREQUAL "none")
        set(what "cross-build, then check the programs without running them")
    else()
        describe_runner(runs)
        string(REPLACE "`" "" runs "${runs}")
        set(what "cross-build, then run the test suite ${runs}")
    endif()
    string(APPEND configure "    {
      \"name\": \"${target}\",
      \"displayName\": \"${target_name}\",
      \"inherits\": \"strict\",
      \"toolchainFile\": \"\${sourceDir}/cmake/toolchains/${target_toolchain}.cmake\",
      \"cacheVariables\": { \"CMAKE_BUILD_TYPE\": \"Release\", \"MULSHOW_TARGET\": \"${target}\" }
    },\n")
    string(APPEND build "    { \"name\": \"${target}\", \"configurePreset\": \"${target}\" },\n")
    string(APPEND test "    { \"name\": \"${target}\", \"inherits\": \"defaults\", \"configurePreset\": \"${target}\" },\n")
    string(APPEND workflow "    {
      \"name\": \"${target}\",
      \"displayName\": \"${target_name}: ${what}\",
      \"steps\": [
        { \"type\": \"configure\", \"name\": \"${target}\" },
        { \"type\": \"build\", \"name\": \"${target}\" },
        { \"type\": \"test\", \"name\": \"${target}\" }
      ]
    },\n")
endforeach()
foreach(list IN ITEMS configure build test workflow)
    string(REGEX REPLACE ",\n$" "\n" ${list} "${${list}}")
endforeach()
set(presets "{
  \"version\": 6,
  \"include\": [\"common.json\"],
  \"configurePresets\": [
${configure}  ],
  \"buildPresets\": [
${build}  ],
  \"testPresets\": [
${test}  ],
  \"workflowPresets\": [
${workflow}  ]
}
")

# The table of targets for people.
set(table "| target | workflow | GNU triple | how the tests run | downloads | Debian packages |
|---|---|---|---|---|---|
")
foreach(target IN LISTS targets)
    mulshow_target_row(${target} target)
    list(TRANSFORM target_workflows PREPEND "`")
    list(TRANSFORM target_workflows APPEND "`")
    list(JOIN target_workflows ", " workflows)
    describe_runner(runs)
    set(downloads "")
    if(target_no_download)
        set(downloads "none: ${target_no_download}")
    elseif(target_family STREQUAL "linux")
        if(target_debian_status STREQUAL "release")
            set(debian "Debian 12 releases it")
        elseif(target_debian_status STREQUAL "ports")
            set(debian "a Debian Port")
        else()
            set(debian "not in Debian 12")
        endif()
        if(target_ubuntu)
            string(APPEND debian ", Ubuntu ships it")
        endif()
        if(target_dynamic_archive)
            set(archive "dynamic `.tar.gz`: ${target_dynamic_archive}")
        elseif(target_no_static_pie)
            set(archive "static `.tar.gz`, not position-independent: ${target_no_static_pie}")
        else()
            set(archive "static-pie `.tar.gz`")
        endif()
        set(downloads "`.deb` (`${target_debian_architecture}`; ${debian}), ${archive}")
    else()
        set(downloads "`${target_download}` `.${target_packages}`")
    endif()
    if(target_debian_packages)
        list(JOIN target_debian_packages " " packages)
        set(packages "`${packages}`")
    else()
        set(packages "see [Presets](#presets)")
    endif()
    string(APPEND table
           "| ${target_name} | ${workflows} | `${target_triple}` | ${runs} | ${downloads} | ${packages} |\n")
endforeach()

set(document "${source_dir}/doc/targets.md")
set(updated_document "# Targets

Written from the table of targets, cmake/targets.cmake, by
`cmake -P cmake/scripts/update_from_targets.cmake`: edit the table there.
[building.md](building.md#targets) says how a target is added.

${table}")
set(presets_file "${source_dir}/cmake/presets/targets.json")
if(NOT CHECK)
    file(WRITE "${presets_file}" "${presets}")
    file(WRITE "${document}" "${updated_document}")
    return()
endif()

set(problems "")
file(READ "${presets_file}" current_presets)
file(READ "${document}" text)
if(NOT current_presets STREQUAL presets)
    list(APPEND problems "cmake/presets/targets.json is not what the table gives: a row has no workflow, or a workflow no row")
endif()
if(NOT text STREQUAL updated_document)
    list(APPEND problems "doc/targets.md is not what the table gives")
endif()
file(READ "${source_dir}/CMakePresets.json" hand_written)
string(JSON workflow_count LENGTH "${hand_written}" workflowPresets)
math(EXPR last "${workflow_count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${hand_written}" workflowPresets ${index} name)
    if(name IN_LIST targets)
        list(APPEND problems "CMakePresets.json has a workflow of its own for the target ${name}")
    endif()
endforeach()
if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "cmake/targets.cmake and what is written from it disagree:\n  ${problems}\n"
                        "Run `cmake -P cmake/scripts/update_from_targets.cmake`, and read the difference.")
endif()
