#!/usr/bin/env bash
# A UTF-8 byte-order mark at the start of a text input, as Windows editors
# save it, is skipped by every program: a source, machine code, a listing, a
# table and an answer file with one give what the same files without it give.
#
# usage: byte_order_mark.sh BIN_DIR EXAMPLES_DIR
# shellcheck source=tests/scratch.sh
source "$(dirname "$0")/scratch.sh"
mark() { printf '\357\273\277'; cat "$1"; } # mark FILE: FILE with a mark before it

mkdir plain marked
for file in cpu-run.asm cpu-run.tbl class-answer.txt; do
    cp "$examples/$file" "plain/$file"
    mark "$examples/$file" >"marked/$file"
done
for side in plain marked; do
    (
        cd "$side" || exit 2
        "$bin/assembler" --listing cpu-run.lst cpu-run.asm cpu-run.hex 2>assembler.txt
        if [ "$side" = marked ]; then
            mark cpu-run.hex >hex && mv hex cpu-run.hex
            mark cpu-run.lst >lst && mv lst cpu-run.lst
        fi
        "$bin/tavrin" --explain --listing cpu-run.lst --summary summary.json cpu-run.hex report.html 2>tavrin.txt
        "$bin/tavrin-check" --listing cpu-run.lst --report check.html cpu-run.hex cpu-run.tbl >check.txt 2>&1
        "$bin/tbl2html" cpu-run.tbl table.html 2>tbl2html.txt
        "$bin/tbl2html-cpu" --listing cpu-run.lst cpu-run.tbl cpu-table.html 2>tbl2html-cpu.txt
        mkdir -p class/ada
        cp cpu-run.asm class/ada/ada.asm
        "$bin/tavrin-grade" --answer class-answer.txt class out >grade.txt 2>&1
        cp out/ada/results.json results.json
        rm -rf class out cpu-run.hex cpu-run.lst
    )
done
# Every file made of them is the same, but the inputs themselves.
for file in plain/*; do
    name=$(basename "$file")
    case $name in cpu-run.asm | cpu-run.tbl | class-answer.txt) continue ;; esac
    cmp -s "$file" "marked/$name" || fail "$name differs with a byte-order mark: $(diff "$file" "marked/$name" | head -5)"
done
[ "$(ls plain | wc -l)" = 15 ] || fail "expected 15 files, got: $(ls plain)"
exit $failed
