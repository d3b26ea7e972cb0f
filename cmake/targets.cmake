# The table of targets: every platform this project builds for, one row each,
# and every fact about a target that anything here needs (ARCHITECTURE.md
# says what reads it). Adding a target means adding its row, then running
# cmake/scripts/update_from_targets.py.
#
# Each family has a function that fills in what its targets share, and fails
# on a word it does not take or a value outside its set, naming the row:
#
#   linux_target(<target> <triple> <runner> <machine> <Debian status> <name> [options])
#     ELF programs; target is linux-<Debian architecture>. Downloads:
#     mulshow_<version>-1_<architecture>.deb with programs linked dynamically,
#     as Debian wants, and mulshow-<version>-<target>.tar.gz with static ones.
#   windows_target(<target> <triple> <runner> <machine> <download> <name> [options])
#     PE programs (.exe), CR LF line ends; mulshow-<version>-<download>.zip.
#   wasi_target(<target> <triple> <runner> <name> [options])
#     WebAssembly modules (.wasm); mulshow-<version>-<target>.tar.gz.
#
# The columns:
#   triple     the GNU triple of its compiler, as Debian's packages name it
#   runner     what runs its programs here: native, qemu-<name> (qemu-user),
#              wine or node; none where nothing can (WHY_NOT_RUN says why)
#   machine    what its programs must be: readelf's Machine for ELF,
#              objdump's file format for PE
#   Debian status  release, ports (a Debian Port) or none for Debian 12;
#              UBUNTU where Ubuntu ships it too
# The options, where a target differs from its family (Linux takes the first
# five, Windows HARDENING, every family the rest):
#   UBUNTU              Ubuntu ships the architecture
#   LOADS lib...        the only libraries its programs may load (libc.so.6)
#   HARDENING name...   the protections its programs must carry, or the build
#                       fails: pie relro fortify stack-protector (Linux, all
#                       four by default); aslr dep high-entropy-aslr (Windows)
#   DYNAMIC_ARCHIVE why its .tar.gz holds the .deb's dynamic programs
#   NO_STATIC_PIE why   its static programs are not position-independent
#   NO_RELR why         its static-pie programs' relative relocations are not
#                       packed (RELR, -z pack-relative-relocs)
#   FLAGS, LINK_FLAGS   compiler flags it needs; linker flags of its programs
#   WORKFLOWS name...   the workflows that test it, when not one of its name
#   PRESET name         the configure preset of its downloads, when not its own
#   WHY_NOT_RUN why     with runner none: why nothing here runs its programs
#   NO_DOWNLOAD why     why it offers no download
#   DEBIAN_PACKAGES ... what it needs beside the test suite's own packages and
#                       its family's compiler and runner
#   RUNNER_ENVIRONMENT NAME=value...  what its qemu-user runner needs set

include_guard(GLOBAL)

set(MULSHOW_TARGET_FIELDS
    NAME TRIPLE RUNNER MACHINE LOADS HARDENING FLAGS LINK_FLAGS FAMILY FORMAT SUFFIX LINE_ENDING TOOLCHAIN
    DEBIAN_ARCHITECTURE DEBIAN_STATUS UBUNTU DOWNLOAD PACKAGES WORKFLOWS PRESET DYNAMIC_ARCHIVE NO_STATIC_PIE NO_RELR
    WHY_NOT_RUN NO_DOWNLOAD DEBIAN_PACKAGES DUMP_TOOL DUMP_PACKAGE RUNNER_ENVIRONMENT)
# The options that every family takes, as cmake_parse_arguments takes them.
set(MULSHOW_ROW_WORDS PRESET WHY_NOT_RUN NO_DOWNLOAD)
set(MULSHOW_ROW_LISTS FLAGS LINK_FLAGS WORKFLOWS DEBIAN_PACKAGES RUNNER_ENVIRONMENT)

# Fails, naming the row, when `value` is not one of the words after it.
function(mulshow_expect_one_of target what value)
    if(NOT value IN_LIST ARGN)
        list(JOIN ARGN ", " words)
        message(FATAL_ERROR "cmake/targets.cmake: ${target}'s ${what} '${value}' is not one of ${words}")
    endif()
endfunction()

# Checks one row and records it; every family function ends here. `row`
# names the variables that cmake_parse_arguments set from the row's options.
macro(mulshow_record_row target)
    if(row_UNPARSED_ARGUMENTS)
        list(JOIN row_UNPARSED_ARGUMENTS "', '" words)
        message(FATAL_ERROR "cmake/targets.cmake: ${target} has unknown words '${words}'")
    endif()
    if(NOT row_RUNNER MATCHES "^qemu-[a-z0-9]+$")
        mulshow_expect_one_of(${target} runner "${row_RUNNER}" native none wine node qemu-<name>)
    endif()
    if((row_RUNNER STREQUAL "none") AND NOT row_WHY_NOT_RUN)
        message(FATAL_ERROR "cmake/targets.cmake: ${target} cannot run here: say why with WHY_NOT_RUN")
    endif()
    foreach(protection IN LISTS row_HARDENING)
        mulshow_expect_one_of(${target} protection "${protection}" ${known_hardening})
    endforeach()
    if(row_DEBIAN_STATUS OR row_FAMILY STREQUAL "linux")
        mulshow_expect_one_of(${target} "Debian status" "${row_DEBIAN_STATUS}" release ports none)
    endif()
    foreach(word IN LISTS row_DEBIAN_PACKAGES row_FLAGS row_LINK_FLAGS)
        if(NOT word MATCHES "^(-.+|[a-z0-9][a-z0-9+.-]+)$")
            message(FATAL_ERROR "cmake/targets.cmake: ${target} has '${word}', neither a flag nor a Debian package")
        endif()
    endforeach()
    foreach(setting IN LISTS row_RUNNER_ENVIRONMENT)
        if(NOT setting MATCHES "^QEMU_[A-Z_]+=[A-Za-z0-9._-]+$" OR NOT row_RUNNER MATCHES "^qemu-")
            message(FATAL_ERROR "cmake/targets.cmake: ${target}'s runner environment '${setting}' is not QEMU_NAME=value "
                                "for a qemu-user runner")
        endif()
    endforeach()
    if(row_RUNNER MATCHES "^qemu-")
        list(APPEND row_DEBIAN_PACKAGES qemu-user)
    elseif(row_RUNNER STREQUAL "wine")
        list(APPEND row_DEBIAN_PACKAGES wine wine64)
    endif()
    if(NOT row_WORKFLOWS)
        set(row_WORKFLOWS ${target})
    endif()
    if(NOT row_PRESET)
        set(row_PRESET ${target})
    endif()
    foreach(preset IN LISTS row_PRESET row_WORKFLOWS)
        mulshow_expect_one_of(${target} preset "${preset}" ${target} ${MULSHOW_HAND_WRITTEN_PRESETS})
    endforeach()
    if(row_NO_DOWNLOAD)
        set(row_DOWNLOAD "")
        set(row_PACKAGES "")
    endif()
    set_property(GLOBAL APPEND PROPERTY MULSHOW_TARGETS ${target})
    foreach(field IN LISTS MULSHOW_TARGET_FIELDS)
        set_property(GLOBAL PROPERTY MULSHOW_TARGET_${target}_${field} "${row_${field}}")
    endforeach()
endmacro()

# The presets of CMakePresets.json, which a row may name beside its own.
file(READ "${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json" presets)
string(JSON count LENGTH "${presets}" configurePresets)
set(MULSHOW_HAND_WRITTEN_PRESETS "")
foreach(index RANGE 1 ${count})
    math(EXPR index "${index} - 1")
    string(JSON name GET "${presets}" configurePresets ${index} name)
    list(APPEND MULSHOW_HAND_WRITTEN_PRESETS ${name})
endforeach()

function(linux_target target TRIPLE RUNNER MACHINE DEBIAN_STATUS NAME)
    cmake_parse_arguments(PARSE_ARGV 6 row UBUNTU "${MULSHOW_ROW_WORDS};DYNAMIC_ARCHIVE;NO_STATIC_PIE;NO_RELR"
                          "${MULSHOW_ROW_LISTS};LOADS;HARDENING")
    if(NOT target MATCHES "^linux-([a-z0-9]+)$")
        message(FATAL_ERROR "cmake/targets.cmake: a Linux target is named linux-<Debian architecture>, not ${target}")
    endif()
    set(row_DEBIAN_ARCHITECTURE ${CMAKE_MATCH_1})
    set(known_hardening pie relro fortify stack-protector)
    if(NOT row_LOADS)
        set(row_LOADS libc.so.6)
    endif()
    if(NOT row_HARDENING)
        set(row_HARDENING ${known_hardening})
    endif()
    if(NOT RUNNER STREQUAL "native")
        list(PREPEND row_DEBIAN_PACKAGES g++-${TRIPLE})
    endif()
    foreach(field IN ITEMS TRIPLE RUNNER MACHINE DEBIAN_STATUS NAME)
        set(row_${field} "${${field}}")
    endforeach()
    set(row_FAMILY linux)
    set(row_FORMAT ELF)
    set(row_DUMP_TOOL readelf)
    set(row_DUMP_PACKAGE binutils)
    set(row_LINE_ENDING LF)
    set(row_TOOLCHAIN linux_cross)
    set(row_DOWNLOAD ${target})
    set(row_PACKAGES deb tar.gz)
    mulshow_record_row(${target})
endfunction()

function(windows_target target TRIPLE RUNNER MACHINE DOWNLOAD NAME)
    cmake_parse_arguments(PARSE_ARGV 6 row "" "${MULSHOW_ROW_WORDS}" "${MULSHOW_ROW_LISTS};HARDENING")
    set(known_hardening aslr dep high-entropy-aslr)
    string(REGEX MATCH "^[^-]+" architecture "${TRIPLE}")
    string(REPLACE "_" "-" architecture "${architecture}")
    list(PREPEND row_DEBIAN_PACKAGES g++-mingw-w64-${architecture}-win32 gcc-mingw-w64-${architecture}-win32)
    foreach(field IN ITEMS TRIPLE RUNNER MACHINE DOWNLOAD NAME)
        set(row_${field} "${${field}}")
    endforeach()
    set(row_FAMILY windows)
    set(row_FORMAT PE)
    set(row_DUMP_TOOL ${TRIPLE}-objdump)
    set(row_DUMP_PACKAGE binutils-mingw-w64-${architecture})
    set(row_SUFFIX .exe)
    set(row_LINE_ENDING CRLF)
    set(row_TOOLCHAIN mingw_w64)
    set(row_PACKAGES zip)
    set(row_LOADS KERNEL32.dll msvcrt.dll)
    mulshow_record_row(${target})
endfunction()

function(wasi_target target TRIPLE RUNNER NAME)
    cmake_parse_arguments(PARSE_ARGV 4 row "" "${MULSHOW_ROW_WORDS}" "${MULSHOW_ROW_LISTS}")
    set(known_hardening "")
    foreach(field IN ITEMS TRIPLE RUNNER NAME)
        set(row_${field} "${${field}}")
    endforeach()
    set(row_MACHINE wasm)
    set(row_FAMILY wasi)
    set(row_FORMAT WASM)
    set(row_DUMP_TOOL wasm-objdump)
    set(row_DUMP_PACKAGE wabt)
    set(row_SUFFIX .wasm)
    set(row_LINE_ENDING LF)
    set(row_TOOLCHAIN wasm32_wasi)
    set(row_DOWNLOAD ${target})
    set(row_PACKAGES tar.gz)
    set(row_LOADS wasi_snapshot_preview1)
    mulshow_record_row(${target})
endfunction()

# GCC has no stack protector on Alpha or PA-RISC. Debian 12's C library has
# a position-independent static start (rcrt1.o) for x86 and 64-bit ARM alone.
set(no_stack_protector HARDENING pie relro fortify)
set(no_static_pie NO_STATIC_PIE "Debian 12's C library for it has no position-independent static start (rcrt1.o)")
# qemu 7.2's default processor for 64-bit MIPS (5KEf) ignores feclearexcept,
# so that one product's exceptions carry over to the next; the MIPS64 Release 2
# processor clears them, as 32-bit MIPS does.
set(mips64_processor RUNNER_ENVIRONMENT QEMU_CPU=MIPS64R2-generic)

#            target         triple                  runner        machine                         Debian  name
linux_target(linux-amd64    x86_64-linux-gnu        native        "Advanced Micro Devices X86-64" release "Linux x86-64"
             UBUNTU WORKFLOWS test clang sanitize static lint PRESET release)
linux_target(linux-arm64    aarch64-linux-gnu       qemu-aarch64  AArch64                         release "Linux 64-bit ARM" UBUNTU
             NO_RELR "Debian 12's binutils for it ignores -z pack-relative-relocs")
linux_target(linux-armel    arm-linux-gnueabi       qemu-arm      ARM                             release "Linux 32-bit ARM, soft float" ${no_static_pie})
linux_target(linux-armhf    arm-linux-gnueabihf     qemu-arm      ARM                             release "Linux 32-bit ARM, hard float" UBUNTU ${no_static_pie})
linux_target(linux-i386     i686-linux-gnu          qemu-i386     "Intel 80386"                   release "Linux 32-bit x86")
linux_target(linux-mips     mips-linux-gnu          qemu-mips     "MIPS R3000"                    none    "Linux 32-bit MIPS, big-endian" ${no_static_pie})
linux_target(linux-mipsel   mipsel-linux-gnu        qemu-mipsel   "MIPS R3000"                    release "Linux 32-bit MIPS, little-endian" ${no_static_pie})
linux_target(linux-mips64   mips64-linux-gnuabi64   qemu-mips64   "MIPS R3000"                    none    "Linux 64-bit MIPS, big-endian" ${no_static_pie}
             ${mips64_processor})
linux_target(linux-mips64el mips64el-linux-gnuabi64 qemu-mips64el "MIPS R3000"                    release "Linux 64-bit MIPS, little-endian" ${no_static_pie}
             ${mips64_processor})
linux_target(linux-alpha    alpha-linux-gnu         qemu-alpha    Alpha                           ports   "Linux Alpha"
             LOADS libc.so.6.1 ${no_stack_protector}
             DYNAMIC_ARCHIVE "under qemu-alpha even a static C hello crashes, so a static program cannot be proven")
linux_target(linux-hppa     hppa-linux-gnu          qemu-hppa     HPPA                            ports   "Linux PA-RISC" ${no_stack_protector} ${no_static_pie})
linux_target(linux-powerpc  powerpc-linux-gnu       qemu-ppc      PowerPC                         ports   "Linux 32-bit PowerPC, big-endian" ${no_static_pie})
linux_target(linux-ppc64    powerpc64-linux-gnu     qemu-ppc64    PowerPC64                       ports   "Linux 64-bit POWER, big-endian" ${no_static_pie})
linux_target(linux-ppc64el  powerpc64le-linux-gnu   qemu-ppc64le  PowerPC64                       release "Linux 64-bit POWER, little-endian" UBUNTU ${no_static_pie})
linux_target(linux-riscv64  riscv64-linux-gnu       qemu-riscv64  RISC-V                          ports   "Linux 64-bit RISC-V" UBUNTU ${no_static_pie})
linux_target(linux-s390x    s390x-linux-gnu         qemu-s390x    "IBM S/390"                     release "Linux IBM Z (s390x), big-endian" UBUNTU ${no_static_pie})
linux_target(linux-sparc64  sparc64-linux-gnu       qemu-sparc64  "Sparc v9"                      ports   "Linux 64-bit SPARC" ${no_static_pie})

#              target        triple             runner machine    download name
windows_target(windows       x86_64-w64-mingw32 wine   pei-x86-64 win64    "Windows x86-64" HARDENING aslr dep high-entropy-aslr)
windows_target(windows-i686  i686-w64-mingw32   none   pei-i386   win32    "Windows 32-bit x86" HARDENING aslr dep
               WHY_NOT_RUN "this machine's kernel runs no 32-bit x86 code, so Wine cannot start the programs"
               NO_DOWNLOAD "programs that no test has run are not offered")

#           target       triple      runner name
wasi_target(wasm32-wasi  wasm32-wasi node   "WebAssembly (WASI)"
            # Debian's C++ library for WebAssembly is built without exceptions.
            FLAGS -fno-exceptions
            # The C library's debug sections would make up most of each module.
            LINK_FLAGS -Wl,--strip-all
            DEBIAN_PACKAGES clang lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
                            libclang-rt-14-dev-wasm32 nodejs wabt)

unset(no_stack_protector)
unset(no_static_pie)

# mulshow_target_row(<target> <prefix>): sets <prefix>_<field>, in lower case,
# in the caller's scope for every field of the target's row: <prefix>_triple,
# <prefix>_runner, <prefix>_loads (a list), <prefix>_hardening and so on.
function(mulshow_target_row target prefix)
    get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
    if(NOT target IN_LIST targets)
        list(JOIN targets ", " targets)
        message(FATAL_ERROR "Unknown target '${target}': cmake/targets.cmake has ${targets}")
    endif()
    foreach(field IN LISTS MULSHOW_TARGET_FIELDS)
        get_property(value GLOBAL PROPERTY MULSHOW_TARGET_${target}_${field})
        string(TOLOWER "${prefix}_${field}" variable)
        set(${variable} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets the variable named `out` to the target this build is for: the one
# named in MULSHOW_TARGET by a preset, or for a native Linux build the one of
# its multiarch triple; to nothing for a native build elsewhere.
function(mulshow_this_target out)
    set(found "")
    if(MULSHOW_TARGET)
        set(found ${MULSHOW_TARGET})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
        get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
        foreach(target IN LISTS targets)
            get_property(triple GLOBAL PROPERTY MULSHOW_TARGET_${target}_TRIPLE)
            if(triple STREQUAL CMAKE_LIBRARY_ARCHITECTURE)
                set(found ${target})
            endif()
        endforeach()
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets the variable named `out` to the command, as a list, that runs a program
# of the given target on this machine through its runner: qemu-user with the
# C library from `sysroot` (the target's own when empty), Wine in the prefix
# `wine_prefix`, or Node.js's WASI. Sets it to nothing where the target runs
# natively or cannot run here. With REQUIRED it fails, naming the Debian
# package, when the runner is not installed; without, it sets nothing then.
function(mulshow_runner_command target wine_prefix sysroot out)
    set(required ${ARGN})
    mulshow_target_row(${target} row)
    set(command "")
    if(row_runner MATCHES "^qemu-")
        # The loader and C library come from the sysroot. QEMU_LD_PREFIX says
        # so rather than qemu's -L, which `cmake -P` would take as its own
        # option when the command is passed on to a test script. env(1) sets
        # it and execs qemu with the descriptors as they are; `cmake -E env`
        # would reopen a closed stdout.
        if(NOT sysroot)
            set(sysroot "/usr/${row_triple}")
        endif()
        mulshow_find_program(MULSHOW_${row_runner}_EXECUTABLE ${row_runner} qemu-user ${required})
        mulshow_find_program(MULSHOW_ENV_EXECUTABLE env coreutils ${required})
        if(MULSHOW_${row_runner}_EXECUTABLE AND MULSHOW_ENV_EXECUTABLE)
            set(command "${MULSHOW_ENV_EXECUTABLE}" "QEMU_LD_PREFIX=${sysroot}" ${row_runner_environment}
                        "${MULSHOW_${row_runner}_EXECUTABLE}")
        endif()
    elseif(row_runner STREQUAL "wine")
        mulshow_find_program(MULSHOW_WINE_EXECUTABLE wine "wine and wine64" ${required})
        if(MULSHOW_WINE_EXECUTABLE)
            file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/wine.env" wine_environment REGEX "^[A-Z_]+=")
            set(command "${CMAKE_COMMAND}" -E env "WINEPREFIX=${wine_prefix}" ${wine_environment}
                        "${MULSHOW_WINE_EXECUTABLE}")
        endif()
    elseif(row_runner STREQUAL "node")
        mulshow_find_program(MULSHOW_NODE_EXECUTABLE node nodejs ${required})
        if(MULSHOW_NODE_EXECUTABLE)
            # Node 20 warns on standard error that its WASI is experimental.
            set(command "${MULSHOW_NODE_EXECUTABLE}" --no-warnings
                        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/run_wasi_module.mjs")
        endif()
    endif()
    set(${out} "${command}" PARENT_SCOPE)
endfunction()

# Sets the variable named `out` to the tool that reads the headers of the
# target's programs for test/check_binary.py (its row's DUMP_TOOL: readelf,
# the target's objdump for PE, wasm-objdump), or fails naming its package.
function(mulshow_find_dump_tool target out)
    mulshow_target_row(${target} row)
    string(MAKE_C_IDENTIFIER "MULSHOW_${row_dump_tool}_EXECUTABLE" variable)
    mulshow_find_program(${variable} ${row_dump_tool} ${row_dump_package} REQUIRED)
    set(${out} "${${variable}}" PARENT_SCOPE)
endfunction()

# mulshow_binary_check_arguments(<target> <out> [STATIC|UNFORTIFIED|PROBE]):
# sets the variable named <out> to the arguments of test/check_binary.py for
# a program of the target: its dump tool and the tool's package, machine,
# libraries and the protections that show. A stack protector leaves no trace
# in programs without local arrays to guard: PROBE checks it alone, in the
# object of test/stack_protector_probe.cpp, which has one. A STATIC program
# loads nothing, has no dynamic symbols to show which printf it calls, and is
# not position-independent where the row says NO_STATIC_PIE. UNFORTIFIED
# leaves fortify out for a build that does not apply it.
function(mulshow_binary_check_arguments target out)
    cmake_parse_arguments(PARSE_ARGV 2 arg "STATIC;UNFORTIFIED;PROBE" "" "")
    mulshow_target_row(${target} row)
    mulshow_find_dump_tool(${target} dump_tool)
    if(arg_PROBE)
        set(row_loads "")
        set(row_hardening stack-protector)
    else()
        list(REMOVE_ITEM row_hardening stack-protector)
    endif()
    if(arg_STATIC)
        set(row_loads "")
        list(REMOVE_ITEM row_hardening fortify)
        if(row_no_static_pie)
            list(REMOVE_ITEM row_hardening pie)
        endif()
    elseif(arg_UNFORTIFIED)
        list(REMOVE_ITEM row_hardening fortify)
    endif()
    list(JOIN row_loads "," loads)
    list(JOIN row_hardening "," hardening)
    set(${out} --dump "${dump_tool}" --package ${row_dump_package} "--machine=${row_machine}" "--loads=${loads}"
        "--hardening=${hardening}" PARENT_SCOPE)
endfunction()

# Registers a test that cannot apply to a target, which ctest shows as
# skipped, with the table's reason.
function(mulshow_add_skipped_test name reason)
    add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}" -E echo "Skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^Skipped: ")
endfunction()

# find_program() that, with REQUIRED, fails when the program is missing and
# names the Debian package to install.
function(mulshow_find_program variable program debian_package)
    find_program(${variable} ${program})
    if(NOT ${variable} AND "REQUIRED" IN_LIST ARGN)
        message(FATAL_ERROR "${program} is missing: install Debian's ${debian_package}")
    endif()
endfunction()
