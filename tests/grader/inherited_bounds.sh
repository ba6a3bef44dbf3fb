#!/usr/bin/env bash
# tavrin-grade under a memory limit lower than its own, inherited from the
# shell: each child keeps that limit rather than lifting it, and the verdict
# of a child that runs out of memory names the limit in force.
#
# usage: inherited_bounds.sh BIN_DIR EXAMPLES_DIR
# (not in a sanitizer build: its runtime reserves more than the limit.)
# shellcheck source=tests/scratch.sh
source "$(dirname "$0")/../scratch.sh"
answer=$examples/class-answer.txt
mkdir class
# Some 60 MB of comments around a right program: more than 80 MiB holds
# while it is graded, far less than the grader's own 1024 MB.
{
    awk 'BEGIN { for (i = 1; i <= 800000; i++) printf "# %d: a comment line of the kind a student leaves around a program, long\n", i }'
    cat "$examples/class/ada/ada.asm"
} >class/big.asm
"$bin/tavrin-grade" --answer "$answer" class free >free.txt 2>&1 || fail "unlimited: status $?: $(tail -n 1 free.txt)"
grep -qx 'big: 5 of 5: ok' free.txt || fail "unlimited: $(grep '^big:' free.txt)"
(ulimit -v 81920 && exec "$bin/tavrin-grade" --answer "$answer" class limited) >limited.txt 2>&1 ||
    fail "under ulimit -v 81920: status $?: $(tail -n 1 limited.txt)"
said='out of memory past 80 MB (the limit the grader was started under, below its own 1024 MB) or crashed'
grep -q "^big: 0 of 5: stopped: the grading process ended on signal [0-9]* ([A-Za-z ]*), $said\$" limited.txt ||
    fail "under ulimit -v 81920: $(grep '^big:' limited.txt)"
exit $failed
