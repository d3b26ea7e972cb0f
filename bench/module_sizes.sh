#!/usr/bin/env bash
# Measures what the table of targets' link flags for WebAssembly save: the
# size of each module built as the downloads build it, and built without
# those flags, which keeps the C library's debug sections and the names.
# Prints a Markdown table. Needs what the wasm32-wasi workflow needs.
#
# Usage: bench/module_sizes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=cmake/scripts/read_list.sh
source cmake/scripts/read_list.sh
read_list programs
programs=("${list[@]}")

echo "Building the modules with and without the link flags..." >&2
{
    cmake --preset wasm32-wasi -B build/module-sizes/released -DBUILD_TESTING=OFF
    cmake --build build/module-sizes/released
    cmake --preset wasm32-wasi -B build/module-sizes/unstripped -DBUILD_TESTING=OFF -DCMAKE_EXE_LINKER_FLAGS=
    cmake --build build/module-sizes/unstripped
} >/dev/null

echo "| module | released | without the link flags |"
echo "|---|---:|---:|"
for program in "${programs[@]}"; do
    released=$(wc -c <"build/module-sizes/released/programs/$program/$program.wasm")
    unstripped=$(wc -c <"build/module-sizes/unstripped/programs/$program/$program.wasm")
    echo "| $program.wasm | $released bytes | $unstripped bytes |"
done
