#!/usr/bin/env bash
# No byte of a run lands in one of its inputs through a standard stream the
# shell opened on it: each program, with standard output or standard error
# on each kind of input it reads (by >>, and by 1<> which does not
# truncate), is refused before it writes anything, and the input stays
# byte for byte as it was. Standard output on an input: its status and one
# line on standard error; standard error on an input: its status alone.
#
# usage: tests/streams_on_inputs.sh BIN_DIR EXAMPLES_DIR
set -u
bin=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
export PATH="$bin:$PATH"
cp "$examples/countdown.asm" p.asm
assembler --listing p.lst p.asm p.hex || exit 2
cp "$examples/cpu-run.tbl" t.tbl
cp -R "$examples/class" class
cp "$examples/class-answer.txt" answer.txt
cp "$examples/countdown.asm" solution.asm

failures=0
# case STATUS INPUT COMMAND: runs COMMAND (which redirects a stream onto
# INPUT) and checks the status, the input and what the other stream got.
case_of() {
    local status=$1 input=$2 command=$3 got
    cp "$input" "$scratch/kept"
    bash -c "$command" >"$scratch/out" 2>"$scratch/err"
    got=$?
    local trouble=""
    [ "$got" = "$status" ] || trouble="status $got, not $status"
    cmp -s "$scratch/kept" "$input" || trouble="$trouble; $input changed"
    if [[ $command == *"2>>"* || $command == *"2<>"* ]]; then
        [ ! -s "$scratch/out" ] || trouble="$trouble; wrote on standard output"
    else
        [ "$(wc -l <"$scratch/err")" = 1 ] ||
            trouble="$trouble; standard error is not one line: $(head -3 "$scratch/err")"
    fi
    cp "$scratch/kept" "$input"
    if [ -n "$trouble" ]; then
        echo "FAIL: $command: $trouble"
        failures=$((failures + 1))
    fi
}
case_of 1 p.asm 'assembler --listing - p.asm q.hex >> p.asm'
case_of 1 p.asm 'assembler p.asm q.hex 2>> p.asm'
case_of 1 p.asm 'assembler p.asm q.hex 2<> p.asm'
for p in tavrin tavrin-fwd; do
    case_of 1 p.lst "$p --listing p.lst p.hex out.html >> p.lst"
    case_of 1 p.hex "$p p.hex /dev/stdout 1<> p.hex"
    case_of 1 p.hex "$p p.hex out.html 2>> p.hex"
    case_of 1 p.lst "$p --listing p.lst --summary s.json p.hex 2>> p.lst"
done
case_of 1 t.tbl 'tbl2html t.tbl out.html >> t.tbl'
case_of 1 t.tbl 'tbl2html t.tbl 2>> t.tbl'
case_of 1 p.lst 'tbl2html-cpu --listing p.lst t.tbl >> p.lst'
case_of 1 p.lst 'tbl2html-cpu --listing p.lst t.tbl out.html 2<> p.lst'
case_of 2 t.tbl 'tavrin-check p.hex t.tbl >> t.tbl'
case_of 2 p.hex 'tavrin-check p.hex t.tbl 1<> p.hex'
case_of 2 p.lst 'tavrin-check --listing p.lst p.hex t.tbl 2>> p.lst'
case_of 1 class/eve.asm 'tavrin-grade --answer answer.txt class graded >> class/eve.asm'
case_of 1 class/ada/ada.tbl 'tavrin-grade --answer answer.txt class graded 2>> class/ada/ada.tbl'
case_of 1 class/kim.hex 'tavrin-grade --answer answer.txt class graded >> class/kim.hex'
case_of 1 answer.txt 'tavrin-grade --answer answer.txt class graded >> answer.txt'
case_of 1 solution.asm 'tavrin-grade --answer solution.asm class graded 2>> solution.asm'
[ ! -e graded ] || { echo "FAIL: a refused run of tavrin-grade made its output folder"; failures=$((failures + 1)); }
[ $failures = 0 ] || exit 1
echo "ok: no stream on an input was written"
