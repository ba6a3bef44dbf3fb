#!/usr/bin/env bash
# The toolchain at work on the examples: assembles every program with its
# listing (NAME.lst beside NAME.hex), simulates the machine code with and
# without forwarding into HTML reports (with the explanation of their red
# cells, naming source lines) and summaries, converts
# every table file with both converter builds (pages NAME-table.html and
# NAME-table-cpu.html, beside the programs' reports of the same name), and
# checks each hardware table against its program. Everything lands in one
# folder.
#
# usage: scripts/demo.sh [OUTPUT_DIR]   (default: out/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out}
build=$root/build-demo
BUILD_ONLY=1 "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
bin=$build/bin
mkdir -p "$out"

shopt -s nullglob
for source in "$root"/examples/*.asm; do
    name=$(basename "$source" .asm)
    hex=$out/$name.hex
    listing=$out/$name.lst
    "$bin/assembler" --listing "$listing" "$source" "$hex"
    echo "assembled  examples/$name.asm -> $hex, listing $listing"
    # Without forwarding these programs meet their hazards: the stale operands
    # show red in the report and may send loads and stores out of range. Each
    # report ends with the explanation of its red cells, and each run leaves
    # the summary a grading script reads and the waveform a viewer opens.
    "$bin/tavrin" --explain --listing "$listing" --summary "$out/$name.json" --vcd "$out/$name.vcd" "$hex" "$out/$name.html" 2>"$out/$name.log"
    "$bin/tavrin-fwd" --explain --listing "$listing" --summary "$out/$name-fwd.json" --vcd "$out/$name-fwd.vcd" "$hex" "$out/$name-fwd.html" 2>"$out/$name-fwd.log"
    echo "simulated  $name -> $out/$name.html (plain, log in $name.log), $out/$name-fwd.html (forwarding, log in $name-fwd.log), summaries $name.json and $name-fwd.json, waveforms $name.vcd and $name-fwd.vcd"
done
for table in "$root"/examples/*.tbl; do
    name=$(basename "$table" .tbl)
    "$bin/tbl2html" "$table" "$out/$name-table.html"
    "$bin/tbl2html-cpu" "$table" "$out/$name-table-cpu.html"
    echo "converted  examples/$name.tbl -> $out/$name-table.html, $out/$name-table-cpu.html"
done
# A Verilog simulator's dump of the run a table holds (README: Hardware in
# an HDL), read as that table is, checked with the table's program and options.
for dump in "$root"/examples/*.vcd; do
    name=$(basename "$dump" .vcd)
    "$bin/tbl2html-cpu" "$dump" "$out/$name-dump-cpu.html"
    read -r program options < <(awk -F'\t' -v t="$name.tbl" '$1 == t { print $2, $3 }' "$root/examples/checks.tsv")
    status=0
    # shellcheck disable=SC2086 # the options are words on purpose
    "$bin/tavrin-check" $options "$out/${program%.asm}.hex" "$dump" >"$out/$name-dump-check.txt" || status=$?
    echo "converted  examples/$name.vcd -> $out/$name-dump-cpu.html; checked (status $status): $(head -1 "$out/$name-dump-check.txt")"
done
# The hardware tables against their programs, as examples/checks.tsv pairs
# them (examples/README.md): the first two agree, the third has a planted
# fault, which the first line names with the source lines of the listing.
while IFS=$'\t' read -r table program options; do
    case $table in '#'* | '') continue ;; esac
    name=${table%.tbl}
    status=0
    # shellcheck disable=SC2086 # the options are words on purpose
    "$bin/tavrin-check" $options --listing "$out/${program%.asm}.lst" \
        --report "$out/$name-check.html" "$out/${program%.asm}.hex" "$root/examples/$table" \
        >"$out/$name-check.txt" || status=$?
    echo "checked    examples/$table (status $status): $(head -1 "$out/$name-check.txt"); page $out/$name-check.html"
done <"$root/examples/checks.tsv"
# A class of made-up submissions (the README's section on the grader) graded
# against the lab's expectations: the class page, the spreadsheet, a folder each.
"$bin/tavrin-grade" --align order --answer "$root/examples/class-answer.txt" "$root/examples/class" "$out/class" >"$out/class.txt"
echo "graded     examples/class ($(grep -c ": ok$" "$out/class.txt") of $(grep -c ": [0-9.]* of [0-9.]*: " "$out/class.txt") ok) -> $out/class/index.html, $out/class/grades.csv, lines in $out/class.txt"
echo "reports are in $out"
