#!/usr/bin/env bash
# The toolchain at work on the examples: assembles every program, simulates the
# machine code with and without forwarding into HTML reports, and converts
# every table file with both converter builds. Everything lands in one folder.
#
# usage: scripts/demo.sh [OUTPUT_DIR]   (default: out/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out}
build=$root/build-demo
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
bin=$build/bin
mkdir -p "$out"

shopt -s nullglob
for source in "$root"/examples/*.asm; do
    name=$(basename "$source" .asm)
    hex=$out/$name.hex
    "$bin/assembler" "$source" "$hex"
    echo "assembled  examples/$name.asm -> $hex"
    # Without forwarding these programs meet their hazards: the stale operands
    # show red in the report and may send loads and stores out of range.
    "$bin/tavrin" "$hex" "$out/$name.html" 2>"$out/$name.log"
    "$bin/tavrin-fwd" "$hex" "$out/$name-fwd.html" 2>"$out/$name-fwd.log"
    echo "simulated  $name -> $out/$name.html (plain, log in $name.log), $out/$name-fwd.html (forwarding, log in $name-fwd.log)"
done
for table in "$root"/examples/*.tbl; do
    name=$(basename "$table" .tbl)
    "$bin/tbl2html" "$table" "$out/$name.html"
    "$bin/tbl2html-cpu" "$table" "$out/$name-cpu.html"
    echo "converted  examples/$name.tbl -> $out/$name.html, $out/$name-cpu.html"
done
echo "reports are in $out"
