# The table of targets: every platform this project builds for, one row each.
# The toolchain files read a target's compiler and runner from here; the tests
# and the checks of the downloads what its programs must be and load;
# packaging its name and sysroot; CI and packaging/dist the list of targets
# (scripts/list_targets.cmake); and a docs test that doc/building.md lists
# every row. Adding a target means one row here and one entry per step in
# CMakePresets.json, where a cross target's preset is named after its row.
#
# The columns:
#   target     the preset's name; for Linux, linux-<Debian architecture>
#   triple     the GNU triple of its compiler, as Debian's packages name it
#   runner     what runs its programs on this machine: a qemu-user program,
#              wine or node; "-" where nothing can (32-bit Windows needs a
#              kernel that runs 32-bit x86 code)
#   machine    what its programs must be, as their format's dump tool names it:
#              readelf's Machine for ELF, objdump's file format for PE
#   loads      the only libraries (ELF, PE) or modules (WebAssembly) that its
#              programs may load at start-up, separated by commas
#   flags...   compiler flags that the target needs, if any: Debian's C++
#              library for WebAssembly is built without exceptions
#
# linux-amd64 is the native build of this machine, which no preset names.

include_guard(GLOBAL)

function(mulshow_target target triple runner machine loads)
    set_property(GLOBAL APPEND PROPERTY MULSHOW_TARGETS ${target})
    set_property(GLOBAL PROPERTY MULSHOW_TARGET_${target} "${triple}" "${runner}" "${machine}" "${loads}" "${ARGN}")
endfunction()

#              target          triple                  runner          machine                          loads      flags...
mulshow_target(linux-amd64     x86_64-linux-gnu        -               "Advanced Micro Devices X86-64"  libc.so.6)
mulshow_target(linux-arm64     aarch64-linux-gnu       qemu-aarch64    AArch64                          libc.so.6)
mulshow_target(linux-armel     arm-linux-gnueabi       qemu-arm        ARM                              libc.so.6)
mulshow_target(linux-armhf     arm-linux-gnueabihf     qemu-arm        ARM                              libc.so.6)
mulshow_target(linux-i386      i686-linux-gnu          qemu-i386       "Intel 80386"                    libc.so.6)
mulshow_target(linux-mips      mips-linux-gnu          qemu-mips       "MIPS R3000"                     libc.so.6)
mulshow_target(linux-mipsel    mipsel-linux-gnu        qemu-mipsel     "MIPS R3000"                     libc.so.6)
mulshow_target(linux-mips64    mips64-linux-gnuabi64   qemu-mips64     "MIPS R3000"                     libc.so.6)
mulshow_target(linux-mips64el  mips64el-linux-gnuabi64 qemu-mips64el   "MIPS R3000"                     libc.so.6)
mulshow_target(linux-alpha     alpha-linux-gnu         qemu-alpha      Alpha                            libc.so.6.1)
mulshow_target(linux-hppa      hppa-linux-gnu          qemu-hppa       HPPA                             libc.so.6)
mulshow_target(linux-powerpc   powerpc-linux-gnu       qemu-ppc        PowerPC                          libc.so.6)
mulshow_target(linux-ppc64     powerpc64-linux-gnu     qemu-ppc64      PowerPC64                        libc.so.6)
mulshow_target(linux-ppc64el   powerpc64le-linux-gnu   qemu-ppc64le    PowerPC64                        libc.so.6)
mulshow_target(linux-riscv64   riscv64-linux-gnu       qemu-riscv64    RISC-V                           libc.so.6)
mulshow_target(linux-s390x     s390x-linux-gnu         qemu-s390x      "IBM S/390"                      libc.so.6)
mulshow_target(linux-sparc64   sparc64-linux-gnu       qemu-sparc64    "Sparc v9"                       libc.so.6)
mulshow_target(windows         x86_64-w64-mingw32      wine            pei-x86-64                       KERNEL32.dll,msvcrt.dll)
mulshow_target(windows-i686    i686-w64-mingw32        -               pei-i386                         KERNEL32.dll,msvcrt.dll)
mulshow_target(wasm32-wasi     wasm32-wasi             node            wasm                             wasi_snapshot_preview1 -fno-exceptions)

# Sets target_triple, target_runner, target_machine, target_loads (a list) and
# target_flags (a list) in the caller's scope from the row of the given target.
function(mulshow_target_facts target)
    get_property(row GLOBAL PROPERTY MULSHOW_TARGET_${target})
    if(NOT row)
        get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
        list(JOIN targets ", " targets)
        message(FATAL_ERROR "Unknown target '${target}': cmake/targets.cmake has ${targets}")
    endif()
    list(POP_FRONT row triple runner machine loads)
    string(REPLACE "," ";" loads "${loads}")
    set(target_triple "${triple}" PARENT_SCOPE)
    set(target_runner "${runner}" PARENT_SCOPE)
    set(target_machine "${machine}" PARENT_SCOPE)
    set(target_loads "${loads}" PARENT_SCOPE)
    set(target_flags "${row}" PARENT_SCOPE)
endfunction()

# Sets the variable named `out` to the target whose triple is `triple`, or to
# nothing when the table has none.
function(mulshow_target_of_triple triple out)
    set(found "")
    get_property(targets GLOBAL PROPERTY MULSHOW_TARGETS)
    foreach(target IN LISTS targets)
        mulshow_target_facts(${target})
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
# target's sysroot, Wine in the prefix `wine_prefix`, or Node.js's WASI. Sets
# it to nothing where the target needs no runner, has none, or its runner is
# not installed.
function(mulshow_runner_command target wine_prefix out)
    mulshow_target_facts(${target})
    set(command "")
    if(target_runner MATCHES "^qemu-")
        # The loader and C library come from the sysroot. QEMU_LD_PREFIX says
        # so rather than qemu's -L, which `cmake -P` would take as its own
        # option when the command is passed on to a test script. env(1) sets
        # it and execs qemu with the descriptors as they are; `cmake -E env`
        # would reopen a closed stdout.
        find_program(MULSHOW_${target_runner}_EXECUTABLE ${target_runner})
        find_program(MULSHOW_ENV_EXECUTABLE env)
        if(MULSHOW_${target_runner}_EXECUTABLE AND MULSHOW_ENV_EXECUTABLE)
            set(command "${MULSHOW_ENV_EXECUTABLE}" "QEMU_LD_PREFIX=/usr/${target_triple}"
                        "${MULSHOW_${target_runner}_EXECUTABLE}")
        endif()
    elseif(target_runner STREQUAL "wine")
        find_program(MULSHOW_WINE_EXECUTABLE wine)
        if(MULSHOW_WINE_EXECUTABLE)
            file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/wine.env" wine_environment REGEX "^[A-Z_]+=")
            set(command "${CMAKE_COMMAND}" -E env "WINEPREFIX=${wine_prefix}" ${wine_environment}
                        "${MULSHOW_WINE_EXECUTABLE}")
        endif()
    elseif(target_runner STREQUAL "node")
        find_program(MULSHOW_NODE_EXECUTABLE node)
        if(MULSHOW_NODE_EXECUTABLE)
            # Node 20 warns on standard error that its WASI is experimental.
            set(command "${MULSHOW_NODE_EXECUTABLE}" --no-warnings
                        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toolchains/run_wasi_module.mjs")
        endif()
    endif()
    set(${out} "${command}" PARENT_SCOPE)
endfunction()
