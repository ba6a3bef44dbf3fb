#!/usr/bin/env bash
# An existing file in a folder where no new file can be made is never
# written in place (a kill or a full disk would leave it cut): every program
# refuses the run before it writes anything, with one line naming the folder,
# the reason and what to do, and the old file stays as it was. Run as a user
# who may write the file but not its folder (the superuser, who may write any
# folder, runs the programs as nobody for it).
#
# usage: tests/no_temporary_refused.sh BIN_DIR EXAMPLES_DIR
set -u
bin=$1
examples=$2
as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    command -v setpriv >/dev/null || { echo "skipped: no setpriv to run as another user"; exit 77; }
fi
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cd "$scratch" || exit 2
export PATH="$bin:$PATH"
cp "$examples/countdown.asm" p.asm
cp "$examples/cpu-run.tbl" t.tbl
assembler --listing p.lst p.asm p.hex || exit 2
chmod 644 p.asm p.hex p.lst t.tbl
mkdir lab kept
printf 'e071\n' >lab/code.hex # machine code: the assembler's own test lets it be replaced
for name in lines.lst page.html summary.json; do echo "old $name" >"lab/$name"; done
chmod 666 lab/*
cp -p lab/* kept/
[ "${#as_user[@]}" = 0 ] || chown 0 lab
chmod 555 lab
reason="cannot make a temporary file in lab/: Permission denied; the output is written whole or not at all, so write it into a folder you may write"

failures=0
# case STATUS LINE COMMAND...: the status, the one line on either stream,
# and every old file as it was.
case_of() {
    local status=$1 line=$2 got
    shift 2
    "${as_user[@]}" "$@" >out 2>err
    got=$?
    local said
    said=$(cat out err)
    local trouble=""
    [ "$got" = "$status" ] || trouble="status $got, not $status"
    [ "$said" = "$line" ] || trouble="$trouble; said: $said"
    for name in code.hex lines.lst page.html summary.json; do
        cmp -s "kept/$name" "lab/$name" || trouble="$trouble; lab/$name changed"
    done
    [ "$(ls -A lab | wc -l)" = 4 ] || trouble="$trouble; lab holds $(ls -A lab)"
    if [ -n "$trouble" ]; then
        echo "FAIL: $*: $trouble"
        failures=$((failures + 1))
    fi
}
case_of 1 "error: $reason" assembler p.asm lab/code.hex
case_of 1 "error: $reason" assembler --listing lab/lines.lst p.asm out.hex
for p in tavrin tavrin-fwd; do
    case_of 1 "file: $reason" $p p.hex lab/page.html
    case_of 1 "file: $reason" $p --summary lab/summary.json p.hex /dev/null
done
for p in tbl2html tbl2html-cpu; do
    case_of 1 "file: $reason" $p t.tbl lab/page.html
done
case_of 2 "tavrin-check: lab/page.html: $reason" tavrin-check --report lab/page.html p.hex t.tbl
[ $failures = 0 ] || exit 1
echo "ok: no file was written in place"
