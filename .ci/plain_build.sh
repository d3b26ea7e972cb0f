#!/usr/bin/env bash
# Builds as a newcomer on a bare machine would, with nothing but CMake, a
# build tool and a C++ compiler: GoogleTest, gzip, mandoc, Wine, Python and git
# are hidden. Run in a mount namespace of its own (unshare --mount), where
# /dev/null and an empty folder are mounted over them; the machine keeps them.
#
# usage: unshare --mount .ci/plain_build.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The checks after a build: the installed programs print their exact bytes.
expect_installed_programs() {
    local prefix=$1 program
    for program in mulshow1 mulshow2 mulshow3; do
        cmp "test/expected/$program.txt" <("$prefix/bin/$program")
    done
}

mount --make-rprivate /
empty=$(mktemp -d)
for tool in gzip mandoc wine wine64 python3 git; do
    if path=$(command -v "$tool"); then
        mount --bind /dev/null "$(readlink -f "$path")"
    fi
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

cmake -S . -B build/plain >/dev/null
cmake --build build/plain >/dev/null
cmake --install build/plain --prefix "$copy/installed" >/dev/null
expect_installed_programs "$copy/installed"
echo "cmake -S . -B build && cmake --build build && cmake --install build: ok"

cmake --preset windows-release >/dev/null 2>&1 || {
    cmake --preset windows-release
    exit 1
}
echo "cmake --preset windows-release, without Wine: ok"
