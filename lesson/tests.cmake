# The lesson's own tests, included by test/CMakeLists.txt: its helper programs
# against Python's exact arithmetic (check_helpers.py), and doc/machines.md
# against the builds whose listings it shows (listings.py, which says how the
# page is made).

block(SCOPE_FOR VARIABLES)
set(lesson "${PROJECT_SOURCE_DIR}/lesson")

if(TARGET lesson_double_bits AND TARGET lesson_int_bits)
    add_test(NAME lesson.helpers COMMAND "${Python3_EXECUTABLE}" "${lesson}/check_helpers.py"
                                         "$<TARGET_FILE:lesson_double_bits>" "$<TARGET_FILE:lesson_int_bits>")
    set_tests_properties(lesson.helpers PROPERTIES LABELS lesson)
endif()

# The page shows each target as its own workflow builds it: a cross build, and
# for the native target the build of the test preset, which runs the docs'
# examples. Such a build writes its recipe for listings.py, and checks the
# page's listing of its target.
if(this_target AND (CMAKE_CROSSCOMPILING OR MULSHOW_DOC_TESTS))
    if(row_family STREQUAL "wasi")
        set(kind wasm-objdump)
        mulshow_find_dump_tool(${this_target} wasm_objdump)
        set(dump "${wasm_objdump}" -d)
    elseif(CMAKE_OBJDUMP)
        set(kind objdump)
        set(dump "${CMAKE_OBJDUMP}" -d -r --no-show-raw-insn -C)
        # The notation of the listing in the lesson's stage 2.
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
            list(APPEND dump -M intel)
        endif()
    else()
        message(FATAL_ERROR "objdump for ${this_target} is missing: install Debian's binutils-${row_triple}")
    endif()
    list(JOIN dump "\", \"" dump)
    set(recipe "${PROJECT_BINARY_DIR}/lesson/listing.json")
    file(GENERATE OUTPUT "${recipe}"
         CONTENT "{\"target\": \"${this_target}\", \"kind\": \"${kind}\", \"dump\": [\"${dump}\"],
 \"objects\": [\"$<JOIN:$<TARGET_OBJECTS:multiply>,\", \">\"]}\n")
    add_test(NAME lesson.listing COMMAND "${Python3_EXECUTABLE}" "${lesson}/listings.py" check "${recipe}")
    set_tests_properties(lesson.listing PROPERTIES LABELS lesson)
endif()

if(MULSHOW_DOC_TESTS AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME lesson.machines_page COMMAND "${Python3_EXECUTABLE}" "${lesson}/listings.py" prose
                                               "${CMAKE_COMMAND}")
    set_tests_properties(lesson.machines_page PROPERTIES LABELS lesson)
endif()
endblock()
