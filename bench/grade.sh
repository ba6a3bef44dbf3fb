#!/usr/bin/env bash
# tavrin-grade against the README's shell loop, on one class of 300
# submissions, each a folder with its source and its hardware table, in one
# run: the same folder graded by both, taking turns, the median of each.
#
# The loop is the README's ("For scripts": tavrin --summary and jq) over the
# machine code, with what it needs first and what the grader does besides it:
# the assembler for each source and tavrin-check for each table. The grader
# does more still (the reports with their explanations, the checker's pages,
# the class page, the spreadsheet, a results.json each).
#
# usage: bench/grade.sh [BIN_DIR]    (default: build-bench/bin, built when missing)
# Environment: RUNS (timed runs of each, default 5), COUNT (submissions,
# default 300), LIMIT (seconds the grader may take: exit status 1 beyond it,
# default 5), GRADER_ONLY=1 (time the grader alone: the test of its bound).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
runs=${RUNS:-5}
count=${COUNT:-300}
limit=${LIMIT:-5}
if [ ! -x "$bin/tavrin-grade" ]; then
    [ $# -eq 0 ] || { echo "bench/grade.sh: no tavrin-grade in $bin" >&2; exit 2; }
    cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$root/build-bench" -j"$(nproc)" --target tavrin-grade assembler tavrin tavrin-check >/dev/null
fi
bin=$(cd "$bin" && pwd)
command -v jq >/dev/null || { echo "bench/grade.sh: the loop needs jq" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The class: a third right, a third with red cells, a third with a wrong sum
# and the hardware's decoder fault, each with its own operand.
examples=$root/examples
mkdir class
for n in $(seq 1 "$count"); do
    name=$(printf 'student%03d' "$n")
    mkdir "class/$name"
    case $((n % 3)) in
    0) source=$examples/class/ada/ada.asm table=$examples/cpu-run.tbl ;;
    1) source=$examples/class/chen.asm table=$examples/cpu-run.tbl ;;
    2) source=$examples/class/eve.asm table=$examples/class/ben/lab3.tbl ;;
    esac
    sed "s/^operand: .fill 0x12/operand: .fill $n/" "$source" >"class/$name/$name.asm"
    cp "$table" "class/$name/$name.tbl"
done
answer=$examples/class-answer.txt

grader() {
    rm -rf out
    "$bin/tavrin-grade" --align order --answer "$answer" class out >grader.txt
}
# The README's loop, with the assembler before it and the checker beside it.
loop() {
    rm -rf hex && mkdir hex
    for folder in class/*/; do
        name=$(basename "$folder")
        "$bin/assembler" "$folder/$name.asm" "hex/$name.hex" 2>/dev/null || true
        "$bin/tavrin-check" --align order "hex/$name.hex" "$folder/$name.tbl" >"hex/$name.check" 2>&1 || true
    done
    for hex in hex/*.hex; do
        "$bin/tavrin" --summary - "$hex" /dev/null 2>/dev/null |
            jq -r --arg name "$(basename "$hex")" '
                [if .reference.halted then empty else "never halts" end,
                 if .pipeline.halted then empty else "the pipeline never halts" end,
                 if .pipeline.mismatches == 0 then empty
                 else "\(.pipeline.mismatches) red cells from cycle \(.pipeline.first_mismatch_cycle)" end,
                 if .out_of_range == 0 then empty
                 else "\(.out_of_range) addresses out of range" end]
                | "\($name): " + (if length == 0 then "ok" else join(", ") end)'
    done >loop.txt
}
seconds() { # seconds COMMAND: its wall time
    local start=$EPOCHREALTIME
    "$@"
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >grader.times
: >loop.times
for _ in $(seq 1 "$runs"); do
    seconds grader >>grader.times
    [ "${GRADER_ONLY:-}" = 1 ] || seconds loop >>loop.times
done
[ "$(grep -c ': [0-9]* of 5: ' grader.txt)" = "$count" ] || { echo "bench/grade.sh: the grader graded $(grep -c ': [0-9]* of 5: ' grader.txt) of $count" >&2; exit 1; }
grader_time=$(median <grader.times)
if [ "${GRADER_ONLY:-}" = 1 ]; then
    echo "tavrin-grade: $count submissions, each with a table, in $grader_time s (median of $runs; the bound: $limit s)"
    awk -v a="$grader_time" -v b="$limit" 'BEGIN { exit !(a <= b) }'
    exit
fi
[ "$(wc -l <loop.txt)" = "$count" ] || { echo "bench/grade.sh: the loop graded $(wc -l <loop.txt) of $count" >&2; exit 1; }
loop_time=$(median <loop.times)
ratio=$(awk -v a="$loop_time" -v b="$grader_time" 'BEGIN { printf "%.1f", a / b }')
met=$(awk -v a="$grader_time" -v b="$limit" 'BEGIN { print (a <= b) ? 1 : 0 }')
printf '| figure | tavrin-grade | the README loop | ratio | target | met |\n|---|---|---|---|---|---|\n'
printf '| %s submissions, each with a table (s, median of %s) | %s | %s | %s | %s s | %s |\n' \
    "$count" "$runs" "$grader_time" "$loop_time" "$ratio" "$limit" "$([ "$met" = 1 ] && echo yes || echo no)"
[ "$met" = 1 ]
