#!/usr/bin/env bash
# tavrin-grade's bounds on what a student controls: a source the assembler
# accepts is graded whatever its comments, up to the 64 MiB bound of a file
# handed in, and the grades do not depend on the machine's load: the same
# submissions get the same grades at --jobs 1 and at --jobs 30 beside busy
# loops, the time bound being on processor time.
#
# usage: bounds.sh BIN_DIR EXAMPLES_DIR
# shellcheck source=tests/scratch.sh
source "$(dirname "$0")/../scratch.sh"
loops=()
stop_loops() {
    local pid
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null; done
    loops=()
}
trap 'stop_loops; rm -rf "$scratch"' EXIT

comments() { # comments LINES: that many comment lines
    awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "# %d: a comment line of the kind a student leaves around a program, long\n", i }'
}
right=$examples/class/ada/ada.asm
answer=$examples/class-answer.txt
mkdir big
{ comments 400000; cat "$right"; comments 400000; } >big/commented.asm
{ comments 520000; cat "$right"; comments 520000; } >big/beyond.asm
"$bin/tavrin-grade" --answer "$answer" big out >stdout 2>stderr || fail "status $?: $(cat stderr)"
grep -qx 'commented: 5 of 5: ok' stdout ||
    fail "$(du -m big/commented.asm | cut -f1) MB of comments around a right program: $(grep '^commented:' stdout)"
grep -qx 'beyond: 0 of 5: no program: beyond.asm holds more than 64 MiB (the bound of a file handed in)' stdout ||
    fail "a source beyond the bound: $(grep '^beyond:' stdout)"

# Thirty copies (links inside the folder, which are followed) of a source
# that takes a while to grade, against busy loops on every core.
mkdir class
{ comments 150000; cat "$right"; } >class/.heavy.asm
for n in $(seq -w 1 30); do ln -s .heavy.asm "class/s$n.asm"; done
"$bin/tavrin-grade" --jobs 1 --timeout 2 --answer "$answer" class quiet >quiet.txt 2>&1 || fail "unloaded: status $?"
grep -c '^s[0-9]*: 5 of 5: ok$' quiet.txt | grep -qx 30 || fail "unloaded, not every copy is right: $(grep -v ': 5 of 5: ok' quiet.txt | head -3)"
for _ in $(seq 1 $((4 * $(nproc)))); do
    sh -c 'while :; do :; done' &
    loops+=($!)
done
"$bin/tavrin-grade" --jobs 30 --timeout 2 --answer "$answer" class loaded >loaded.txt 2>&1 || fail "loaded: status $?"
stop_loops
cmp -s quiet.txt loaded.txt || fail "the grades depend on the load: $(diff quiet.txt loaded.txt | grep '^>' | head -3)"
exit $failed
