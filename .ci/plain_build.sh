#!/usr/bin/env bash
# Builds as a newcomer on a bare machine would, with nothing but CMake, a
# build tool and a C++ compiler: GoogleTest, gzip, mandoc, Wine, Python and git
# are hidden. Run in a mount namespace of its own (unshare --mount), where
# /dev/null and an empty folder are mounted over them; the machine keeps them.
# The plain build uses CMake's default generator, Unix Makefiles, with many
# jobs at once, twice from a clean tree, since a missing dependency between
# targets shows only when jobs race.
#
# usage: unshare --mount .ci/plain_build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=cmake/scripts/read_list.sh
source cmake/scripts/read_list.sh
read_list programs
programs=("${list[@]}")

# The checks after a build: the installed programs print their exact bytes.
expect_installed_programs() {
    local prefix=$1 program
    for program in "${programs[@]}"; do
        cmp "test/expected/$program.txt" <("$prefix/bin/$program")
    done
}

mount --make-rprivate /
empty=$(mktemp -d)
# Every one of each tool on PATH: a python3 of pyenv's may stand before
# Debian's.
for tool in gzip mandoc wine wine64 python3 git; do
    for path in $(type -ap "$tool"); do
        mount --bind /dev/null "$(readlink -f "$path")"
    done
done
for folder in /usr/src/googletest /usr/include/gtest /usr/lib/x86_64-linux-gnu/cmake/GTest; do
    if [ -d "$folder" ]; then
        mount --bind "$empty" "$folder"
    fi
done
export PATH=/usr/bin:/bin

copy=$(mktemp -d)
tar --exclude=./build -cf - . | tar -xf - -C "$copy"
cd "$copy"

cmake --workflow --preset run >/dev/null
echo "cmake --workflow --preset run: ok"

for run in 1 2; do
    rm -rf build/plain
    cmake -S . -B build/plain >/dev/null
    if ! log=$(cmake --build build/plain --parallel 16 2>&1); then
        echo "$log"
        echo "cmake --build --parallel 16 failed on run $run" >&2
        exit 1
    fi
done
cmake --install build/plain --prefix "$copy/installed" >/dev/null
expect_installed_programs "$copy/installed"
echo "cmake -S . -B build && cmake --build build --parallel 16 (Makefiles, twice) && cmake --install build: ok"

cmake --preset windows -B build/windows-plain -DBUILD_TESTING=OFF >/dev/null 2>&1 || {
    cmake --preset windows -B build/windows-plain -DBUILD_TESTING=OFF
    exit 1
}
echo "cmake --preset windows -DBUILD_TESTING=OFF, without Wine: ok"
