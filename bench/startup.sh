#!/usr/bin/env bash
# Measures what these programs cost: starting a process. Each program of the
# optimized build and of the static build runs beside /bin/true (the floor: the
# smallest dynamically linked program on the machine) and beside awk printing
# the same lines. Prints a Markdown table of instructions from exec to exit
# (valgrind's callgrind: repeatable on a noisy machine) and mean wall time
# (hyperfine), each with its ratio to /bin/true, then checks the instruction
# budgets and exits 1 if one is exceeded.
#
# Every row runs in one fixed environment, an empty one, whoever runs the
# script: glibc's start-up reads each environment variable, in /bin/true and in
# the programs alike, so an inherited environment would move the counts, and
# their ratios, with the caller. The checkout's path would move them too: the
# rows run in a folder of their own whose path has the same length wherever
# the checkout is, from copies of the programs and of their lines.
#
# Usage: bench/startup.sh [--instructions-only]
#   --instructions-only  skip the wall-time measurement (quick, for CI)
set -euo pipefail
# Its figures read the same in any locale: 1.03, not 1,03.
export LC_ALL=C

cd "$(dirname "$0")/.."
# shellcheck source=cmake/scripts/read_list.sh
source cmake/scripts/read_list.sh

measure_time=true
case "${1-}" in
"") ;;
--instructions-only) measure_time=false ;;
*)
    echo "usage: $0 [--instructions-only]" >&2
    exit 2
    ;;
esac

# The budgets, as ratios to /bin/true's instructions in the empty environment
# (doc/building.md gives the figures they were set from). A dynamic program
# does what /bin/true does, and then its printf: mulshow3's, which formats a
# double, costs most. A static-pie program relocates itself at start, its
# relocations packed (RELR), and needs no dynamic loader: under a third of
# /bin/true. Each keeps a margin of about 1% of /bin/true, some 1,000
# instructions, that a patch release of glibc moving its start-up does not eat.
readonly dynamic_budget=1.06 static_budget=0.33
read_list programs
readonly programs=("${list[@]}")

echo "Building the optimized and the static programs..." >&2
{
    cmake --preset release
    cmake --build --preset release
    cmake --preset static
    cmake --build --preset static --target "${programs[@]}"
} >/dev/null

# The rows run with an empty environment: `env -i`, and every program by its
# full path, since no PATH is there to find it.
readonly fixed_environment=(env -i)
path_of() {
    if ! command -v "$1"; then
        echo "$0 needs $1: install Debian's $2" >&2
        return 1
    fi
}
awk_path=$(path_of awk mawk)
valgrind_path=$(path_of valgrind valgrind)
if $measure_time; then
    hyperfine_path=$(path_of hyperfine hyperfine)
fi

# The awk rows depend on which awk it is (mawk is several times faster to start
# than gawk), so their label names it.
awk_name=$(basename "$(readlink -f "$awk_path")")

# The folder the rows run in, named by mktemp's template alone, whatever
# TMPDIR says.
rows_folder=$(mktemp -d /tmp/mulshow-startup.XXXXXXXX)
trap 'rm -rf "$rows_folder"' EXIT

# Each row: a label, the program it runs, and for an awk row the awk program;
# `commands` holds each row as one string for hyperfine, which splits it.
labels=("/bin/true")
row_programs=("/bin/true")
row_awk_programs=("")
commands=("/bin/true")
for program in "${programs[@]}"; do
    optimized="$rows_folder/$program"
    static="$rows_folder/$program-static"
    cp "build/release/programs/$program/$program" "$optimized"
    cp "build/static/programs/$program/$program" "$static"
    cp "test/expected/$program.txt" "$rows_folder/$program.txt"
    # awk prints the program's lines as test/expected/ holds them.
    awk_program="BEGIN { while ((getline line < \"$program.txt\") > 0) print line }"
    if ! cmp -s <(cd "$rows_folder" && awk "$awk_program") <("$optimized"); then
        echo "$program does not print test/expected/$program.txt" >&2
        exit 1
    fi
    labels+=("$program" "$program, static" "$awk_name, $program's lines")
    row_programs+=("$optimized" "$static" "$awk_path")
    row_awk_programs+=("" "" "$awk_program")
    commands+=("$optimized" "$static" "$awk_path '$awk_program'")
done

# Runs the command of row $1 under the tool given by the other arguments, in
# the rows' folder.
run_row() {
    local index=$1
    shift
    (cd "$rows_folder" && "$@" "${row_programs[$index]}" ${row_awk_programs[$index]:+"${row_awk_programs[$index]}"})
}

instructions_of() {
    run_row "$1" "${fixed_environment[@]}" "$valgrind_path" --tool=callgrind --callgrind-out-file=/dev/null 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

echo "Counting instructions with callgrind..." >&2
instructions=()
for index in "${!labels[@]}"; do
    instructions+=("$(instructions_of "$index")")
done

mean_seconds=()
if $measure_time; then
    echo "Timing with hyperfine..." >&2
    csv=$rows_folder/times.csv
    # Rows are named by number: the awk programs hold commas, which the CSV
    # export would not quote.
    arguments=()
    for index in "${!commands[@]}"; do
        arguments+=(--command-name "$index" "${commands[$index]}")
    done
    if ! log=$(cd "$rows_folder" && "${fixed_environment[@]}" "$hyperfine_path" --shell=none --warmup 20 --min-runs 300 --style none --export-csv "$csv" "${arguments[@]}" 2>&1); then
        echo "$log" >&2
        exit 1
    fi
    mapfile -t mean_seconds < <(awk -F, 'NR > 1 { print $2 }' "$csv")
fi

ratio() { awk -v value="$1" -v floor="$2" 'BEGIN { printf "%.2f", value / floor }'; }

echo "Machine: $(uname -srm), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
echo "Environment of every row: empty (${fixed_environment[*]}), in a folder of its own, /tmp/mulshow-startup.XXXXXXXX"
echo
echo "| command | instructions | × /bin/true | mean wall time | × /bin/true |"
echo "|---|---:|---:|---:|---:|"
for index in "${!commands[@]}"; do
    count=${instructions[$index]}
    row="| ${labels[$index]} | $count | $(ratio "$count" "${instructions[0]}") |"
    if $measure_time; then
        seconds=${mean_seconds[$index]}
        row+=" $(awk -v s="$seconds" 'BEGIN { printf "%.0f µs", s * 1e6 }') | $(ratio "$seconds" "${mean_seconds[0]}") |"
    else
        row+=" – | – |"
    fi
    echo "$row"
done

echo
# Each budget's closest row: its label and the instructions it has to spare.
declare -A closest_label=() closest_spare=()
exceeded=0
for index in "${!commands[@]}"; do
    case "${labels[$index]}" in
    *static) kind=static budget=$static_budget ;;
    mulshow?) kind=dynamic budget=$dynamic_budget ;;
    *) continue ;;
    esac
    spare=$(awk -v count="${instructions[$index]}" -v floor="${instructions[0]}" -v budget="$budget" \
        'BEGIN { printf "%d", budget * floor - count }')
    if ((spare < 0)); then
        measured=$(ratio "${instructions[$index]}" "${instructions[0]}")
        echo "Over budget: ${labels[$index]} takes $measured × /bin/true's instructions, budget $budget ×"
        exceeded=1
    fi
    if [ -z "${closest_spare[$kind]-}" ] || ((spare < closest_spare[$kind])); then
        closest_label[$kind]=${labels[$index]}
        closest_spare[$kind]=$spare
    fi
done
if ((exceeded == 0)); then
    echo "Instruction budgets hold: optimized build ≤ $dynamic_budget × /bin/true, static build ≤ $static_budget ×."
    echo "Closest to its budget: ${closest_label[dynamic]}, ${closest_spare[dynamic]} instructions under;" \
        "${closest_label[static]}, ${closest_spare[static]} under."
fi
exit "$exceeded"
