# The table of targets: every platform this project builds for, one row each,
# and every fact about a target that anything here needs. The toolchain files
# read a target's compiler, flags and runner; compiler_options.cmake and the
# tests the hardening its programs must carry; packaging and
# packaging/checks its downloads; scripts/list.cmake hands the table to CI
# and packaging/dist; and scripts/update_from_targets.cmake writes the
# targets' presets (target_presets.json) and the table in doc/building.md,
# which a test keeps current. Adding a target means adding its row, then
# running
#
#   cmake -P cmake/scripts/update_from_targets.cmake
#
# Each family of targets has a function that fills in what its targets share:
#
#   linux_target(<target> <triple> <runner> <machine> <Debian status> <name> [options])
#     ELF programs, LF line ends; target is linux-<Debian architecture>.
#     Downloads: mulshow_<version>-1_<architecture>.deb with programs linked
#     dynamically, as Debian wants, and mulshow-<version>-<target>.tar.gz with
#     static programs, which need no C library on the machine.
#   windows_target(<target> <triple> <runner> <machine> <download> <name> [options])
#     PE programs (.exe), CR LF line ends; download mulshow-<version>-<download>.zip.
#   wasi_target(<target> <triple> <runner> <name> [options])
#     WebAssembly modules (.wasm), LF line ends; download mulshow-<version>-<target>.tar.gz.
#
# The columns:
#   target     the name of its presets and workflow, and of its downloads
#   triple     the GNU triple of its compiler, as Debian's packages name it
#   runner     what runs its programs here: native, a qemu-user program, wine
#              or node; none where nothing can, with the reason (WHY_NOT_RUN)
#   machine    what its programs must be, as their format's dump tool names it:
#              readelf's Machine for ELF, objdump's file format for PE
#   Debian status  whether Debian 12 releases the architecture (release), builds
#              it as a Debian Port (ports) or not at all (none); UBUNTU where
#              Ubuntu ships it too
#   name       what it is, for people
#
# The options, where a target differs from its family:
#   LOADS lib...        the only libraries (ELF, PE) or modules (WebAssembly)
#                       its programs may load at start-up (linux: libc.so.6)
#   HARDENING flag...   the protections its programs must carry, each of which
#                       the build fails without: pie relro fortify
#                       stack-protector (linux: all four); aslr dep
#                       high-entropy-aslr (windows: given per row)
#   FLAGS flag...       compiler flags it needs
#   LINK_FLAGS flag...  linker flags of its released programs
#   WORKFLOWS name...   the workflows that test it, when not one of its name
#   PRESET name         the configure preset its downloads build with, when not
#                       the one of its name
#   DYNAMIC_ARCHIVE why its .tar.gz holds the .deb's dynamic programs, and why
#   WHY_NOT_RUN why     with runner none: why its programs cannot run here
#   NO_DOWNLOAD why     it offers no download, and why
#   DEBIAN_PACKAGES package...  what it needs to build and test beside the
#                       test suite's own packages (linux: g++-<triple>;
#                       windows: MinGW-w64's; and the runner's)

include_guard(GLOBAL)

set(MULSHOW_TARGET_FIELDS
    NAME TRIPLE RUNNER MACHINE LOADS HARDENING FLAGS LINK_FLAGS FAMILY FORMAT SUFFIX LINE_ENDING TOOLCHAIN
    DEBIAN_ARCHITECTURE DEBIAN_STATUS UBUNTU DOWNLOAD PACKAGES WORKFLOWS PRESET DYNAMIC_ARCHIVE WHY_NOT_RUN
    NO_DOWNLOAD DEBIAN_PACKAGES)

# Records one row. Every family function ends here, with each field as a
# keyword.
function(mulshow_target target)
    cmake_parse_arguments(
        PARSE_ARGV 1 row "UBUNTU"
        "NAME;TRIPLE;RUNNER;MACHINE;FAMILY;FORMAT;SUFFIX;LINE_ENDING;TOOLCHAIN;DEBIAN_ARCHITECTURE;DEBIAN_STATUS;DOWNLOAD;PRESET;DYNAMIC_ARCHIVE;WHY_NOT_RUN;NO_DOWNLOAD"
        "LOADS;HARDENING;FLAGS;LINK_FLAGS;PACKAGES;WORKFLOWS;DEBIAN_PACKAGES")
    if(row_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "cmake/targets.cmake: ${target} has unknown columns: ${row_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT row_RUNNER MATCHES "^(native|none|wine|node|qemu-[a-z0-9]+)$")
        message(FATAL_ERROR "cmake/targets.cmake: ${target}'s runner '${row_RUNNER}' is not native, none, "
                            "wine, node or a qemu-user program")
    endif()
    if((row_RUNNER STREQUAL "none") AND NOT row_WHY_NOT_RUN)
        message(FATAL_ERROR "cmake/targets.cmake: ${target} cannot run here: say why with WHY_NOT_RUN")
    endif()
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
    if(row_NO_DOWNLOAD)
        set(row_DOWNLOAD "")
        set(row_PACKAGES "")
    endif()
    set_property(GLOBAL APPEND PROPERTY MULSHOW_TARGETS ${target})
    foreach(field IN LISTS MULSHOW_TARGET_FIELDS)
        set_property(GLOBAL PROPERTY MULSHOW_TARGET_${target}_${field} "${row_${field}}")
    endforeach()
endfunction()

function(linux_target target triple runner machine debian_status name)
    if(NOT target MATCHES "^linux-([a-z0-9]+)$")
        message(FATAL_ERROR "cmake/targets.cmake: a Linux target is named linux-<Debian architecture>, not ${target}")
    endif()
    set(debian_architecture ${CMAKE_MATCH_1})
    # A row's own LOADS or HARDENING takes the place of the family's.
    cmake_parse_arguments(PARSE_ARGV 6 row "" "" "LOADS;HARDENING")
    if(NOT row_LOADS)
        set(row_LOADS libc.so.6)
    endif()
    if(NOT row_HARDENING)
        set(row_HARDENING pie relro fortify stack-protector)
    endif()
    set(compiler "")
    if(NOT runner STREQUAL "native")
        set(compiler g++-${triple})
    endif()
    mulshow_target(
        ${target} NAME "${name}" TRIPLE ${triple} RUNNER ${runner} MACHINE "${machine}" FAMILY linux FORMAT ELF
        SUFFIX "" LINE_ENDING LF TOOLCHAIN linux_cross DEBIAN_ARCHITECTURE ${debian_architecture}
        DEBIAN_STATUS ${debian_status} DOWNLOAD ${target} PACKAGES deb tar.gz LOADS ${row_LOADS}
        HARDENING ${row_HARDENING} DEBIAN_PACKAGES ${compiler} ${row_UNPARSED_ARGUMENTS})
endfunction()

function(windows_target target triple runner machine download name)
    string(REGEX MATCH "^[^-]+" architecture "${triple}")
    string(REPLACE "_" "-" architecture "${architecture}")
    mulshow_target(
        ${target} NAME "${name}" TRIPLE ${triple} RUNNER ${runner} MACHINE "${machine}" FAMILY windows FORMAT PE
        SUFFIX .exe LINE_ENDING CRLF TOOLCHAIN mingw_w64 DOWNLOAD ${download} PACKAGES zip
        LOADS KERNEL32.dll msvcrt.dll
        DEBIAN_PACKAGES g++-mingw-w64-${architecture}-win32 gcc-mingw-w64-${architecture}-win32 ${ARGN})
endfunction()

function(wasi_target target triple runner name)
    mulshow_target(
        ${target} NAME "${name}" TRIPLE ${triple} RUNNER ${runner} MACHINE wasm FAMILY wasi FORMAT WASM
        SUFFIX .wasm LINE_ENDING LF TOOLCHAIN wasm32_wasi DOWNLOAD ${target} PACKAGES tar.gz
        LOADS wasi_snapshot_preview1 ${ARGN})
endfunction()

# GCC has no stack protector on Alpha or PA-RISC.
set(no_stack_protector HARDENING pie relro fortify)

#            target         triple                  runner        machine                         Debian  name
linux_target(linux-amd64    x86_64-linux-gnu        native        "Advanced Micro Devices X86-64" release "Linux x86-64"
             UBUNTU WORKFLOWS test clang sanitize static lint PRESET release)
linux_target(linux-arm64    aarch64-linux-gnu       qemu-aarch64  AArch64                         release "Linux 64-bit ARM" UBUNTU)
linux_target(linux-armel    arm-linux-gnueabi       qemu-arm      ARM                             release "Linux 32-bit ARM, soft float")
linux_target(linux-armhf    arm-linux-gnueabihf     qemu-arm      ARM                             release "Linux 32-bit ARM, hard float" UBUNTU)
linux_target(linux-i386     i686-linux-gnu          qemu-i386     "Intel 80386"                   release "Linux 32-bit x86")
linux_target(linux-mips     mips-linux-gnu          qemu-mips     "MIPS R3000"                    none    "Linux 32-bit MIPS, big-endian")
linux_target(linux-mipsel   mipsel-linux-gnu        qemu-mipsel   "MIPS R3000"                    release "Linux 32-bit MIPS, little-endian")
linux_target(linux-mips64   mips64-linux-gnuabi64   qemu-mips64   "MIPS R3000"                    none    "Linux 64-bit MIPS, big-endian")
linux_target(linux-mips64el mips64el-linux-gnuabi64 qemu-mips64el "MIPS R3000"                    release "Linux 64-bit MIPS, little-endian")
linux_target(linux-alpha    alpha-linux-gnu         qemu-alpha    Alpha                           ports   "Linux Alpha"
             LOADS libc.so.6.1 ${no_stack_protector}
             DYNAMIC_ARCHIVE "under qemu-alpha even a static C hello crashes, so a static program cannot be proven")
linux_target(linux-hppa     hppa-linux-gnu          qemu-hppa     HPPA                            ports   "Linux PA-RISC" ${no_stack_protector})
linux_target(linux-powerpc  powerpc-linux-gnu       qemu-ppc      PowerPC                         ports   "Linux 32-bit PowerPC, big-endian")
linux_target(linux-ppc64    powerpc64-linux-gnu     qemu-ppc64    PowerPC64                       ports   "Linux 64-bit POWER, big-endian")
linux_target(linux-ppc64el  powerpc64le-linux-gnu   qemu-ppc64le  PowerPC64                       release "Linux 64-bit POWER, little-endian" UBUNTU)
linux_target(linux-riscv64  riscv64-linux-gnu       qemu-riscv64  RISC-V                          ports   "Linux 64-bit RISC-V" UBUNTU)
linux_target(linux-s390x    s390x-linux-gnu         qemu-s390x    "IBM S/390"                     release "Linux IBM Z (s390x), big-endian" UBUNTU)
linux_target(linux-sparc64  sparc64-linux-gnu       qemu-sparc64  "Sparc v9"                      ports   "Linux 64-bit SPARC")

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

# Sets target_<field>, in lower case, in the caller's scope for every field of
# the given target's row: target_triple, target_runner, target_loads (a list),
# target_hardening (a list) and so on.
function(mulshow_target_facts target)
    get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
    if(NOT target IN_LIST targets)
        list(JOIN targets ", " targets)
        message(FATAL_ERROR "Unknown target '${target}': cmake/targets.cmake has ${targets}")
    endif()
    foreach(field IN LISTS MULSHOW_TARGET_FIELDS)
        get_property(value GLOBAL PROPERTY MULSHOW_TARGET_${target}_${field})
        string(TOLOWER "target_${field}" variable)
        set(${variable} "${value}" PARENT_SCOPE)
    endforeach()
endfunction()

# Sets the variable named `out` to the target whose triple is `triple`, or to
# nothing when the table has none.
function(mulshow_target_of_triple triple out)
    set(found "")
    get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
    foreach(target IN LISTS targets)
        get_property(target_triple GLOBAL PROPERTY MULSHOW_TARGET_${target}_TRIPLE)
        if(target_triple STREQUAL triple)
            set(found ${target})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets the variable named `out` to the target this build is for: the one
# named in MULSHOW_TARGET by a preset, or for a native Linux build the one of
# its multiarch triple; to nothing for a native build elsewhere.
function(mulshow_this_target out)
    set(found "")
    if(MULSHOW_TARGET)
        set(found ${MULSHOW_TARGET})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
        mulshow_target_of_triple("${CMAKE_LIBRARY_ARCHITECTURE}" found)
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
    mulshow_target_facts(${target})
    set(command "")
    if(target_runner MATCHES "^qemu-")
        # The loader and C library come from the sysroot. QEMU_LD_PREFIX says
        # so rather than qemu's -L, which `cmake -P` would take as its own
        # option when the command is passed on to a test script. env(1) sets
        # it and execs qemu with the descriptors as they are; `cmake -E env`
        # would reopen a closed stdout.
        if(NOT sysroot)
            set(sysroot "/usr/${target_triple}")
        endif()
        mulshow_find_program(MULSHOW_${target_runner}_EXECUTABLE ${target_runner} qemu-user ${required})
        mulshow_find_program(MULSHOW_ENV_EXECUTABLE env coreutils ${required})
        if(MULSHOW_${target_runner}_EXECUTABLE AND MULSHOW_ENV_EXECUTABLE)
            set(command "${MULSHOW_ENV_EXECUTABLE}" "QEMU_LD_PREFIX=${sysroot}"
                        "${MULSHOW_${target_runner}_EXECUTABLE}")
        endif()
    elseif(target_runner STREQUAL "wine")
        mulshow_find_program(MULSHOW_WINE_EXECUTABLE wine "wine and wine64" ${required})
        if(MULSHOW_WINE_EXECUTABLE)
            file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/wine.env" wine_environment REGEX "^[A-Z_]+=")
            set(command "${CMAKE_COMMAND}" -E env "WINEPREFIX=${wine_prefix}" ${wine_environment}
                        "${MULSHOW_WINE_EXECUTABLE}")
        endif()
    elseif(target_runner STREQUAL "node")
        mulshow_find_program(MULSHOW_NODE_EXECUTABLE node nodejs ${required})
        if(MULSHOW_NODE_EXECUTABLE)
            # Node 20 warns on standard error that its WASI is experimental.
            set(command "${MULSHOW_NODE_EXECUTABLE}" --no-warnings
                        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/run_wasi_module.mjs")
        endif()
    endif()
    set(${out} "${command}" PARENT_SCOPE)
endfunction()

# find_program() that, with REQUIRED, fails when the program is missing and
# names the Debian package to install.
function(mulshow_find_program variable program debian_package)
    find_program(${variable} ${program})
    if(NOT ${variable} AND "REQUIRED" IN_LIST ARGN)
        message(FATAL_ERROR "${program} is missing: install Debian's ${debian_package}")
    endif()
endfunction()
