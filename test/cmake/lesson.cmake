# The lesson's tests, included by test/CMakeLists.txt: the programs that
# LESSON.md compiles from lesson/, and the checks of them in test/lesson/.
# Its helper programs against Python's exact arithmetic (check_helpers.py,
# check_soft_product.py), soft_polsmos2 against this build's polsmos2
# (lesson/soft_multiply_check.cpp), each machine's rules against its
# recorded answers (check_machine_rules.py), and doc/machines.md against the
# builds whose listings it shows (listings.py, which says how the page is
# made from doc/machines.md.in).

block(SCOPE_FOR VARIABLES)
set(lesson "${PROJECT_SOURCE_DIR}/lesson")
set(checks "${PROJECT_SOURCE_DIR}/test/lesson")

# The pairs that each proof draws, as LESSON.md states them (docs.lesson_numbers
# checks that it does): soft_polsmos2 against polsmos2 natively and under an
# emulator; the multiplier's 16-bit proof, its 53- and 32-bit ones in the test
# preset, under an emulator or in the other optimized builds, and in a build
# that is not optimized, or sanitized, which takes up to a hundred times as
# long.
set(pairs_soft_multiply_native 1000000)
set(pairs_soft_multiply_emulated 100000)
set(pairs_multiplier_16 1000000)
set(pairs_multiplier_full 100000)
set(pairs_multiplier_emulated 3000)
set(pairs_multiplier_unoptimized 300)

if(TARGET lesson_double_bits AND TARGET lesson_int_bits)
    add_test(NAME lesson.helpers COMMAND "${Python3_EXECUTABLE}" "${checks}/check_helpers.py"
                                         "$<TARGET_FILE:lesson_double_bits>" "$<TARGET_FILE:lesson_int_bits>")
    set_tests_properties(lesson.helpers PROPERTIES LABELS lesson)
endif()

# soft_polsmos2, integer operations only, under this target's rules, against
# this target's own polsmos2 and fetestexcept, run as the target's programs
# run, on random pairs: under an emulator on fewer, still enough to meet each
# kind of pair that soft_multiply_check.cpp draws thousands of times.
add_library(lesson_soft_multiply STATIC "${lesson}/soft_multiply.cpp")
target_include_directories(lesson_soft_multiply PUBLIC "${lesson}")
target_link_libraries(lesson_soft_multiply PRIVATE mulshow::options)
add_executable(lesson_soft_multiply_check "${lesson}/soft_multiply_check.cpp")
target_link_libraries(lesson_soft_multiply_check PRIVATE lesson_soft_multiply mulshow::multiply mulshow::options)
if(can_run)
    set(pairs ${pairs_soft_multiply_native})
    if(CMAKE_CROSSCOMPILING)
        set(pairs ${pairs_soft_multiply_emulated})
    endif()
    if(this_target)
        # This target's rules: its bits, NaNs included, and the exceptions
        # that fetestexcept reports, where it reports any.
        set(rules --machine ${this_target})
    else()
        # A build for no target of the table. On an x86 processor, not an
        # emulator of one, NaNs must have x86's bits; on an x86-64 one, the
        # machine's exceptions must be the routine's, whose rules are x86-64's.
        set(rules "")
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$"
           AND (NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine"))
            set(rules --x86-nans)
        endif()
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND NOT CMAKE_CROSSCOMPILING)
            list(APPEND rules --x86-flags)
        endif()
    endif()
    add_test(NAME lesson.soft_multiply COMMAND lesson_soft_multiply_check ${pairs} ${rules})
    set_tests_properties(lesson.soft_multiply PROPERTIES LABELS lesson)
endif()

# The same routine in the narrower formats, against exact arithmetic: every
# pair of the 8-bit formats, in both of their modes, and drawn pairs of the
# others; and against this target's own multiplication where it has the
# format, under its rules: float's for binary32 on every target, F16C's for
# binary16 on x86-64 and Zfh's on riscv64, FP16's for binary16 and BF16's
# for bfloat16 on arm64.
add_executable(lesson_soft_formats_check "${lesson}/soft_formats_check.cpp" "${lesson}/format_routes.cpp"
                                         "${lesson}/soft_trace.cpp")
target_link_libraries(lesson_soft_formats_check PRIVATE lesson_soft_multiply mulshow::options)
if(can_run)
    set(machine "")
    if(this_target)
        set(machine --machine ${this_target})
    endif()
    foreach(format IN ITEMS e4m3 e5m2)
        add_test(NAME lesson.soft_formats_${format} COMMAND lesson_soft_formats_check ${format} all)
        add_test(NAME lesson.soft_formats_${format}_saturating
                 COMMAND lesson_soft_formats_check ${format} all --saturate)
        list(APPEND format_proofs lesson.soft_formats_${format} lesson.soft_formats_${format}_saturating)
    endforeach()
    # The routes that the processor running these proofs has, as a source
    # apart from the routes' own look at it tells: natively, the flags of
    # /proc/cpuinfo when this configure reads them (x86-64's f16c, and
    # avx512_bf16 with avx512vl; arm64's fphp and bf16); under qemu-aarch64,
    # the processor that the proofs ask it for, "max", which has FP16 and
    # BF16, unless the row sets QEMU_CPU. With --expect, a proof fails, naming
    # the route, where the route finds missing what the processor has, and
    # skips a route only where the processor lacks it. The Zfh proof below
    # runs on a processor with Zfh, and never skips.
    set(expect_binary16 "")
    set(expect_bfloat16 "")
    set(processor "")
    if(NOT CMAKE_CROSSCOMPILING AND this_target MATCHES "^linux-(amd64|arm64)$" AND EXISTS /proc/cpuinfo)
        file(STRINGS /proc/cpuinfo flags REGEX "^(flags|Features)[ \t]*:" LIMIT_COUNT 1)
        string(REGEX REPLACE "^[^:]*:[ \t]*" " " flags "${flags} ")
        if(this_target STREQUAL "linux-amd64")
            if(flags MATCHES " f16c ")
                set(expect_binary16 --expect f16c)
            endif()
            if(flags MATCHES " avx512_bf16 " AND flags MATCHES " avx512vl ")
                set(expect_bfloat16 --expect avx512-bf16)
            endif()
        else()
            if(flags MATCHES " fphp ")
                set(expect_binary16 --expect fp16)
            endif()
            if(flags MATCHES " bf16 ")
                set(expect_bfloat16 --expect bf16)
            endif()
        endif()
    elseif(this_target STREQUAL "linux-arm64" AND row_runner STREQUAL "qemu-aarch64"
           AND NOT row_runner_environment MATCHES "QEMU_CPU=")
        set(processor "QEMU_CPU=max")
        set(expect_binary16 --expect fp16)
        set(expect_bfloat16 --expect bf16)
    endif()
    foreach(format IN ITEMS bfloat16 binary16 binary32)
        add_test(NAME lesson.soft_formats_${format} COMMAND lesson_soft_formats_check ${format} ${pairs} ${machine}
                                                            ${expect_${format}})
    endforeach()
    set_tests_properties(${format_proofs} lesson.soft_formats_bfloat16 lesson.soft_formats_binary16
                         lesson.soft_formats_binary32 PROPERTIES LABELS lesson)
    if(processor)
        set_tests_properties(lesson.soft_formats_bfloat16 lesson.soft_formats_binary16
                             PROPERTIES ENVIRONMENT "${processor}")
    endif()
    if(this_target STREQUAL "linux-riscv64")
        # binary16 on riscv64's Zfh, which qemu-riscv64's default processor
        # lacks, and nothing on Linux reports.
        add_test(NAME lesson.soft_formats_binary16_zfh
                 COMMAND lesson_soft_formats_check binary16 ${pairs} ${machine} --zfh)
        set_tests_properties(lesson.soft_formats_binary16_zfh PROPERTIES LABELS lesson
                             ENVIRONMENT "QEMU_CPU=rv64,Zfh=true")
    endif()
endif()

# What this target's polsmos2 and fetestexcept answer where IEEE 754 leaves
# the machine a choice, run as the target's programs run, against what
# lesson/machines/<target>.txt records for it.
add_executable(lesson_machine_probe "${lesson}/machine_probe.cpp")
target_link_libraries(lesson_machine_probe PRIVATE mulshow::multiply mulshow::options)
if(can_run AND this_target)
    add_test(NAME lesson.machine_probe
             COMMAND "${Python3_EXECUTABLE}" "${checks}/check_machine_probe.py" check
                     "${lesson}/machines/${this_target}.txt" -- ${CMAKE_CROSSCOMPILING_EMULATOR}
                     "$<TARGET_FILE:lesson_machine_probe>")
    set_tests_properties(lesson.machine_probe PROPERTIES LABELS lesson)
endif()

# The model of a hardware multiplier, lesson/multiplier.cpp, proven level by
# level against multiplied's 106 bits and this target's polsmos, run as the
# target's programs run, one width a test: natively every pair of 8-bit
# operands (and Dadda's count of adders for every width), and drawn pairs of
# 16-bit operands, 53-bit significands and 32-bit integers, in the test
# preset's build; in the other builds, and under an emulator, the 53- and
# 32-bit proofs alone, on fewer pairs. The helper that draws
# it, multiplier, is checked against Python's own model of it
# (check_multiplier.py); the page runs this model itself, in its module.
add_library(lesson_multiplier_model STATIC "${lesson}/multiplier.cpp")
target_include_directories(lesson_multiplier_model PUBLIC "${lesson}")
target_link_libraries(lesson_multiplier_model PRIVATE mulshow::options)
add_executable(lesson_multiplier_check "${lesson}/multiplier_check.cpp")
target_link_libraries(lesson_multiplier_check PRIVATE lesson_multiplier_model mulshow::multiply mulshow::options)
if(can_run)
    if(CMAKE_CROSSCOMPILING)
        set(proofs "53 ${pairs_multiplier_emulated}" "32 ${pairs_multiplier_emulated}")
    elseif(MULSHOW_SANITIZE OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
        set(proofs "53 ${pairs_multiplier_unoptimized}" "32 ${pairs_multiplier_unoptimized}")
    elseif(NOT MULSHOW_DOC_TESTS)
        # The other optimized native builds (Clang's, the static one) run the
        # 53- and 32-bit proofs as an emulator does: the full counts are the
        # test preset's, once.
        set(proofs "53 ${pairs_multiplier_emulated}" "32 ${pairs_multiplier_emulated}")
    else()
        set(proofs "8" "16 ${pairs_multiplier_16}" "53 ${pairs_multiplier_full}" "32 ${pairs_multiplier_full}")
    endif()
    foreach(proof IN LISTS proofs)
        separate_arguments(proof)
        list(GET proof 0 width)
        add_test(NAME lesson.multiplier_${width} COMMAND lesson_multiplier_check ${proof})
        set_tests_properties(lesson.multiplier_${width} PROPERTIES LABELS lesson)
    endforeach()
endif()
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(lesson_multiplier "${lesson}/draw_multiplier.cpp")
    target_link_libraries(lesson_multiplier PRIVATE lesson_multiplier_model mulshow::options)
    add_test(NAME lesson.multiplier_helper COMMAND "${Python3_EXECUTABLE}" "${checks}/check_multiplier.py"
                                                   "$<TARGET_FILE:lesson_multiplier>")
    set_tests_properties(lesson.multiplier_helper PROPERTIES LABELS lesson)
    if(MULSHOW_DOC_TESTS)
        # The levels, rows and adders that the lesson states, from the
        # helper, and the pairs each proof draws, from above.
        add_test(NAME docs.lesson_numbers
                 COMMAND "${Python3_EXECUTABLE}" "${checks}/check_lesson_numbers.py" "${PROJECT_SOURCE_DIR}/LESSON.md"
                         "$<TARGET_FILE:lesson_multiplier>" soft_multiply_native=${pairs_soft_multiply_native}
                         soft_multiply_emulated=${pairs_soft_multiply_emulated} multiplier_16=${pairs_multiplier_16}
                         multiplier_full=${pairs_multiplier_full} multiplier_emulated=${pairs_multiplier_emulated})
        set_tests_properties(docs.lesson_numbers PROPERTIES LABELS docs)
        # Every fact of a format that the docs state, against soft_product's
        # list of formats; the pairs that the narrow formats' proofs draw, which
        # are soft_polsmos2's; and the practice's mix, from web/practice.js.
        mulshow_find_program(MULSHOW_NODE_EXECUTABLE node nodejs)
        add_test(NAME docs.format_facts
                 COMMAND "${Python3_EXECUTABLE}" "${checks}/check_format_facts.py" "${PROJECT_SOURCE_DIR}"
                         "$<TARGET_FILE:lesson_soft_product>" "${MULSHOW_NODE_EXECUTABLE}"
                         soft_formats_native=${pairs_soft_multiply_native}
                         soft_formats_emulated=${pairs_soft_multiply_emulated})
        set_tests_properties(docs.format_facts PROPERTIES LABELS docs)
    endif()
endif()

# The helper that the lesson builds beside the routine, and its timing; and,
# where GCC builds for x86-64, the routine's translation unit compiled with no
# floating-point register at all.
if(NOT CMAKE_CROSSCOMPILING)
    foreach(helper IN ITEMS soft_product soft_multiply_speed)
        add_executable(lesson_${helper} "${lesson}/${helper}.cpp")
        target_link_libraries(lesson_${helper} PRIVATE lesson_soft_multiply mulshow::multiply mulshow::options)
    endforeach()
    # The trace as text, which soft_product prints.
    target_sources(lesson_soft_product PRIVATE "${lesson}/soft_trace.cpp")
    add_test(NAME lesson.soft_product COMMAND "${Python3_EXECUTABLE}" "${checks}/check_soft_product.py"
                                              "$<TARGET_FILE:lesson_soft_product>")
    # Every machine's rules against every cell that lesson/machines/ records.
    add_test(NAME lesson.machine_rules COMMAND "${Python3_EXECUTABLE}" "${checks}/check_machine_rules.py"
                                               "$<TARGET_FILE:lesson_soft_product>")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
        add_test(NAME lesson.integer_only
                 COMMAND "${Python3_EXECUTABLE}" "${checks}/check_soft_product.py" --integer-only
                         "${CMAKE_CXX_COMPILER}" "${CMAKE_NM}" "${lesson}/soft_multiply.cpp")
    else()
        mulshow_add_skipped_test(lesson.integer_only "only GCC for x86-64 refuses every floating-point register")
    endif()
    set_tests_properties(lesson.soft_product lesson.machine_rules lesson.integer_only
                         PROPERTIES LABELS lesson)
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
    add_test(NAME lesson.listing COMMAND "${Python3_EXECUTABLE}" "${checks}/listings.py" check "${recipe}")
    set_tests_properties(lesson.listing PROPERTIES LABELS lesson)
endif()

if(MULSHOW_DOC_TESTS AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME lesson.machines_page COMMAND "${Python3_EXECUTABLE}" "${checks}/listings.py" prose
                                               "${CMAKE_COMMAND}")
    set_tests_properties(lesson.machines_page PROPERTIES LABELS lesson)
endif()
endblock()
