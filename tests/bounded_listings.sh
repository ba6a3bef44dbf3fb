#!/usr/bin/env bash
# Every program that reads a listing keeps within a small memory limit on a
# listing longer than that memory holds: it refuses it with one line, its
# status 1 (2 for the checker), and never aborts (status 134, out of memory).
# The assembler writes a listing longer than that memory as it makes it.
#
# usage: tests/bounded_listings.sh BIN_DIR EXAMPLES_DIR
# (not in a sanitizer build: its runtime reserves more than the limit.)
set -u
bin=$1
examples=$2
limit_kib=20480
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
"$bin/assembler" --listing p.lst "$examples/countdown.asm" p.hex || exit 2
"$bin/model-table" p.hex >p.tbl 2>/dev/null || cp "$examples/cpu-run.tbl" p.tbl
# Some 80 MiB of rows (past the 16 MiB bound, and what the limit holds of it) of lines that make no word, after the program's own.
sed '/^$/,$d' p.lst >long.lst
awk -v first="$(wc -l <long.lst)" 'BEGIN {
    for (n = first + 1; n <= first + 2400000; n++) printf "%5d              ; a comment line\n", n
}' >>long.lst

failures=0
case_of() { # case_of LIMIT_KIB SAID STATUS COMMAND...: the one line SAID, the status
    local limit=$1 said=$2 status=$3 got
    shift 3
    (ulimit -v "$limit" && exec "$@") >out 2>err
    got=$?
    if [ $got != "$status" ] || [ "$(cat out err | wc -l)" != 1 ] || ! grep -q "long.lst: $said" err; then
        echo "FAIL: ulimit -v $limit: $*: status $got: $(head -c 300 err)"
        failures=$((failures + 1))
    fi
}
# Past the bound, within what the limit holds of it; and a limit that holds
# less than the bound.
for limit in "131072 is longer than 16 MiB" "20480 is more than the memory allowed can hold"; do
    said=${limit#* } limit=${limit%% *}
    case_of "$limit" "$said" 1 "$bin/tavrin" --listing long.lst p.hex out.html
    case_of "$limit" "$said" 1 "$bin/tavrin-fwd" --listing long.lst p.hex out.html
    case_of "$limit" "$said" 1 "$bin/tbl2html-cpu" --listing long.lst p.tbl out.html
    case_of "$limit" "$said" 2 "$bin/tavrin-check" --listing long.lst p.hex p.tbl
done
# Within the bound, and memory, a listing of the same kind is read.
head -n 100000 long.lst >within.lst
(ulimit -v $limit_kib && exec "$bin/tavrin" --listing within.lst p.hex out.html) 2>err ||
    { echo "FAIL: a listing of $(wc -c <within.lst) bytes: $(head -c 300 err)"; failures=$((failures + 1)); }

# A source whose listing (some 50 MiB), or its words and their lines, the
# limit cannot hold: listed whole, as without a limit; and, with an error on
# its last line, up to that line.
awk 'BEGIN { print "start:  addi r1, r0, 10"; for (n = 0; n < 1400000; n++) print "        add r2, r2, r1" }' >big.asm
cp big.asm bad.asm
echo "        bne r1, r0, nowhere" >>bad.asm
"$bin/assembler" --listing big.lst big.asm big.hex || exit 2
assembler_case() { # assembler_case STATUS SOURCE: within the limit, the listing and code as without it
    local status=$1 source=$2 got
    (ulimit -v $limit_kib && exec "$bin/assembler" --listing limited.lst "$source" limited.hex) 2>err
    got=$?
    "$bin/assembler" --listing free.lst "$source" free.hex 2>free.err
    if [ $got != "$status" ] || ! cmp -s err free.err || ! cmp -s limited.lst free.lst ||
        ! cmp -s limited.hex free.hex; then
        echo "FAIL: ulimit -v $limit_kib: assembler --listing of $source: status $got: $(head -c 300 err)"
        failures=$((failures + 1))
    fi
}
assembler_case 0 big.asm
assembler_case 1 bad.asm
[ "$(tail -n 1 free.lst)" = "1400001  5cc0  0901          add r2, r2, r1" ] && [ "$(wc -l <free.err)" = 1 ] ||
    { echo "FAIL: the listing before an error on the last line"; failures=$((failures + 1)); }
[ $failures = 0 ] || exit 1
echo "ok: a listing past its bound, or past what memory holds, is refused; the assembler's is written whole"
