#!/usr/bin/env bash
# Stops each writing program while it replaces an existing output: RUNS times
# (default 200) with SIGINT and RUNS times with SIGKILL, each at a random
# moment of the run, and counts the temporaries (.tavrin-*) left beside the
# outputs. After every stop each output must hold its old text or the whole
# new one. SIGINT must leave no temporary; SIGKILL at most KILL_LIMIT
# (default 2) of the RUNS. Prints one line a program and signal.
#
# usage: bench/kill.sh BIN_DIR
set -u
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-200}
kill_limit=${KILL_LIMIT:-2}
work=$(mktemp -d "${TMPDIR:-$root}/build-kill.XXXXXX") # ext4 where the repository is
# Removed at the end, not by an EXIT trap: a child stopped before it runs
# the program is a copy of this shell, and would run the trap.
cd "$work" || exit 2
c++ -std=c++17 -O2 -I"$root" -o gen_table "$root/bench/gen_table.cpp" &&
    c++ -std=c++17 -O2 -I"$root" -o gen_asm "$root/bench/gen_asm.cpp" || exit 2
./gen_table 400000 >big.tbl
./gen_asm 300000 100 >big.s
"$bin/assembler" "$root/examples/countdown.asm" prog.hex || exit 2
mkdir out

# Each program's command and its outputs, by name in out/.
programs=(assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check)
declare -A command outputs
command[assembler]="assembler --listing out/p.lst big.s out/p.hex" outputs[assembler]="p.hex p.lst"
for p in tavrin tavrin-fwd; do
    command[$p]="$p --explain --summary out/s.json prog.hex out/r.html" outputs[$p]="r.html s.json"
done
for p in tbl2html tbl2html-cpu; do
    command[$p]="$p big.tbl out/page.html" outputs[$p]="page.html"
done
command[tavrin-check]="tavrin-check --report out/check.html prog.hex big.tbl"
outputs[tavrin-check]="check.html"
outputs_of() { echo "${outputs[$1]}"; }
command_of() { echo "$bin/${command[$1]}"; }
# The old text of every output: machine code for the assembler's, which it
# replaces only then.
put_old() {
    local name
    for name in $(outputs_of "$1"); do
        if [ "$1" = assembler ]; then printf '0000\n' >"out/$name"; else echo old >"out/$name"; fi
        cp "out/$name" "old-$name"
    done
}
failed=0
for program in "${programs[@]}"; do
    # The whole new outputs, and how long a run takes (ms).
    put_old "$program"
    start=$(date +%s%N)
    $(command_of "$program") >/dev/null 2>&1
    took=$((($(date +%s%N) - start) / 1000000 + 1))
    for name in $(outputs_of "$program"); do cp "out/$name" "new-$name"; done
    for signal in INT KILL; do
        left=0 cut=0
        for ((i = 0; i < runs; i++)); do
            put_old "$program"
            # shellcheck disable=SC2046 # the command's words
            $(command_of "$program") >/dev/null 2>&1 &
            pid=$!
            sleep "$(awk -v t="$took" -v r="$RANDOM" 'BEGIN { printf "%.4f", t * r / 32768 / 1000 }')"
            kill -s "$signal" "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            found=$(find out -name '.tavrin-*' | wc -l)
            left=$((left + found))
            find out -name '.tavrin-*' -delete
            for name in $(outputs_of "$program"); do
                cmp -s "out/$name" "old-$name" || cmp -s "out/$name" "new-$name" || cut=$((cut + 1))
            done
        done
        limit=0
        [ $signal = INT ] || limit=$kill_limit
        verdict=ok
        if [ $left -gt $limit ] || [ $cut -gt 0 ]; then verdict=FAILED; failed=1; fi
        printf '%-13s SIG%-4s %d runs (%d ms a run): %d temporaries left, %d outputs cut: %s\n' \
            "$program" $signal "$runs" "$took" $left $cut $verdict
    done
    rm -f out/* old-* new-*
done
cd / && rm -rf "$work"
exit $failed
