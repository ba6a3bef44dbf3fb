#!/usr/bin/env bash
# tavrin-grade on a generated folder of submissions whose verdicts are known:
# right, a wrong answer, red cells with a right answer, a store through a
# stale base, one that never halts, an assembly error, an empty source, a
# binary file, 10 MB of comments around a right program, a 100 MB file, a
# symbolic link out of the folder, odd names, a faulty hardware table, text
# handed in as machine code, and an entry that is no submission. Each verdict
# is checked against the known one, and every file, score and results.json
# against what the assembler, tavrin and tavrin-check say when run alone.
#
# usage: known_verdicts.sh BIN_DIR EXAMPLES_DIR
# shellcheck source=tests/scratch.sh
source "$(dirname "$0")/../scratch.sh"

program() { # program FIRST-LINES...: the lab's program with the given body
    printf '%s\n' "$@"
    printf 'operand: .fill 0x12\nresult: .fill 0\n'
}
right=(' lw r1, r0, operand' ' addi r2, r0, 3' ' nop' ' add r3, r1, r2' ' nop' ' sw r3, r0, result' ' halt' ' .fill 0')
mkdir -p class outside class/right class/faulty
program "${right[@]}" >class/right/right.asm
cp "$examples/cpu-run.tbl" class/right/right.tbl
program "${right[@]}" >class/faulty/faulty.asm
sed 's/ 0c8200213030 000000000020 / 0c8200223030 000000000020 /' "$examples/cpu-run.tbl" >class/faulty/faulty.tbl
program ' lw r1, r0, operand' ' addi r2, r0, 3' ' nop' ' add r3, r1, r1' ' nop' ' sw r3, r0, result' ' halt' >class/wrong.asm
program ' lw r1, r0, operand' ' addi r2, r0, 3' ' add r3, r1, r2' ' sw r3, r0, result' ' halt' >class/red.asm
program ' lw r1, r0, operand' ' addi r2, r0, 3' ' nop' ' add r3, r1, r2' ' addi r4, r0, result' ' sw r3, r4, 0' ' halt' >class/stale.asm
program ' lw r1, r0, operand' 'wait: bne r1, r0, wait' ' halt' >class/loop.asm
program ' lw r1, r0, operand' ' addi r2, r0, 3' ' add r3, r1, r2' ' sw r3, r0, reslt' ' halt' >class/broken.asm
: >class/empty.asm
awk 'BEGIN { srand(7); for (i = 0; i < 4096; i++) printf "%c", int(rand() * 256) }' >class/binary.asm
{
    for i in $(seq 1 70000); do echo "# $i: a comment line of the kind a student leaves around a program, long"; done
    program "${right[@]}"
    for i in $(seq 1 70000); do echo "# $i: and more of them after it, for the huge one, to make ten megabytes"; done
} >class/huge.asm
yes 0000 | head -c 100000000 >class/big.hex
program "${right[@]}" >outside/elsewhere.asm
ln -s ../outside/elsewhere.asm class/link.asm
odd=$'a b <i>x & "q" \'\xc3\xa9\' \xff'
program "${right[@]}" >"class/$odd.asm"
printf 'hello, this is no machine code\n' >class/text.hex
echo "due Friday" >class/notes.txt
program "${right[@]}" >class/...asm
program "${right[@]}" | sed 's/operand/op\xc3\xa9rande/' >class/warned.asm
printf 'mem[result] = 21 (2 points)\nhalts\nno-red-cells\ncycles <= 12\n' >answer.txt

"$bin/tavrin-grade" --jobs 4 --align order --answer answer.txt class out >stdout 2>stderr
status=$?
[ "$status" = 0 ] || fail "status $status: $(cat stderr)"
[ -s stderr ] && fail "standard error: $(cat stderr)"

# The known verdicts, from the lines on standard output.
verdict() { # verdict NAME PATTERN: NAME's line on standard output matches PATTERN
    local line
    local line pattern
    line=$(grep -F -- "$1: " stdout | grep -v '^scored: ' | head -1)
    pattern=$(printf '%s' "$2" | sed 's/[][?]/\\&/g')
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $line == "$1: "$pattern ]] || fail "$1: expected '$2', got '$line'"
}
verdict right '5 of 5: ok'
verdict wrong '3 of 5: mem[result] = 21, not met: 36 (0x0024)'
verdict red '4 of 5: no-red-cells, not met: 2 from cycle 7; pipeline agrees (not scored), not met: 2 red cells from cycle 7'
verdict stale '5 of 5: pipeline agrees (not scored), not met: memory word 0008 is 0000 after the pipeline, 0015 after the reference'
verdict loop '*halts, not met: never halts*'
verdict broken '0 of 5: no program: the assembler stopped at line 4: error: undefined label [reslt]'
verdict empty '0 of 5: no program: empty.asm holds no instructions'
verdict binary '0 of 5: no program: the assembler stopped at line *'
verdict huge '5 of 5: ok'
verdict big '0 of 5: no program: big.hex holds more than 64 MiB (the bound of a file handed in)'
verdict link.asm 'not graded: a symbolic link out of the folder (to *outside/elsewhere.asm): not followed'
verdict faulty '5 of 5: hardware matches (not scored), not met: differs: 1 of 10 cycles; first at cycle 6 *'
verdict text "0 of 5: no program: line 1 of text.hex is not machine code ('hello,')"
verdict warned '5 of 5: ok'
verdict ...asm 'not graded: a hidden file (its name begins with a dot): not a submission'
verdict notes.txt 'not graded: neither NAME.asm, NAME.hex, NAME.tbl nor a folder'
verdict "a b <i>x & \"q\" 'é' �" '5 of 5: ok'
[ -d "out/$odd" ] || fail "the odd name's folder is not out/ under its own name"
[ "$(ls)" = "$(printf 'answer.txt\nclass\nout\noutside\nstderr\nstdout')" ] ||
    fail "files written beside the output folder: $(ls)"
# What is scored, then a line each.
[ "$(head -1 stdout)" = "scored: mem[result] = 21 (2 points), halts (1 point), no-red-cells (1 point), cycles <= 12 (1 point), of 5 points; reported, not scored: assembles, pipeline agrees, hardware matches" ] ||
    fail "the first line does not say what is scored: $(head -1 stdout)"
[ "$(wc -l <stdout)" = 18 ] || fail "expected 18 lines on standard output, got $(wc -l <stdout)"

# Every submission against the programs alone.
for entry in class/*; do
    name=$(basename "$entry")
    source=$entry
    [ -d "$entry" ] && source=$entry/$name.asm
    case $name in *.asm) name=${name%.asm} ;; *.hex) name=${name%.hex} ;; *) [ -d "$entry" ] || continue ;; esac
    [ -L "$entry" ] && continue
    results=out/$name/results.json
    jq -e . "$results" >/dev/null || { fail "$name: results.json is no JSON"; continue; }
    # The score is the sum of the tests', and a test scores all or nothing.
    jq -e '.score == ([.tests[].score] | add) and
           all(.tests[]; .score == (if .status == "passed" then .max_score else 0 end)) and
           all(.tests[]; .visibility == "visible" and (.name | type) == "string")' "$results" >/dev/null ||
        fail "$name: the score is not its tests' sum"
    passed() { jq -r --arg t "$1" '.tests[] | select(.name == $t) | .status == "passed"' "$results"; }
    output() { jq -r --arg t "$1" '.tests[] | select(.name == $t) | .output' "$results"; }
    alone=alone/$name
    mkdir -p "$alone"
    if [[ $source == *.asm ]]; then
        "$bin/assembler" "$source" "$alone/program.hex" 2>"$alone/assembler.txt"
        assembled=$?
        if [ $assembled != 0 ]; then
            # Bytes that are no UTF-8 are U+FFFD in JSON: compared up to the quoted word.
            [ "$(output 'assembles (not scored)' | head -1 | cut -d[ -f1)" = "$(head -1 "$alone/assembler.txt" | cut -d[ -f1)" ] ||
                fail "$name: the assembles test says '$(output 'assembles (not scored)')', the assembler '$(head -1 "$alone/assembler.txt")'"
            # Its location line, as the assembler's --where gives it (its place
            # compared: the line itself may hold bytes JSON cannot).
            (cd class && "$bin/assembler" --where "${source#class/}" ../"$alone/where.hex" 2>../"$alone/where.txt")
            [ "$(output 'assembles (not scored)' | sed -n 2p | cut -d: -f1,2)" = "$(sed -n 2p "$alone/where.txt" | cut -d: -f1,2)" ] ||
                fail "$name: the assembles test's location lines are not the assembler's"
            continue
        fi
        # With the assembler's warnings (--where gives them) beneath, when it
        # warns; the listing as --listing writes it.
        (cd class && "$bin/assembler" --where --listing ../"$alone/program.lst" "${source#class/}" \
            ../"$alone/where.hex" 2>../"$alone/where.txt")
        want=assembles
        [ -s "$alone/where.txt" ] && want=$(printf 'assembles\n%s' "$(cat "$alone/where.txt")")
        [ "$(output 'assembles (not scored)')" = "$want" ] || fail "$name: the assembles test is not what the assembler says"
        [ -s "$alone/program.hex" ] || continue
        cmp -s "$alone/program.hex" "out/$name/program.hex" || fail "$name: program.hex differs from the assembler's"
        cmp -s "$alone/program.lst" "out/$name/program.lst" || fail "$name: program.lst differs from the assembler's"
    fi
    listing=()
    [ -f "out/$name/program.lst" ] && listing=(--listing program.lst)
    [ -f "out/$name/report.html" ] || continue
    (cd "$alone" && cp "../../out/$name/program.hex" . &&
        "$bin/tavrin" --explain --summary summary.json "${listing[@]}" program.hex report.html 2>/dev/null)
    for file in report.html summary.json; do
        cmp -s "$alone/$file" "out/$name/$file" || fail "$name: $file differs from tavrin's"
    done
    summary=$alone/summary.json
    words=$(wc -l <"$alone/program.hex")
    expect_test() { # expect_test TEST JQ: the test passed exactly when JQ holds of the summary
        local want got
        want=$(jq -r "$2" "$summary")
        got=$(passed "$1")
        [ "$want" = "$got" ] || fail "$name: '$1' passed=$got, tavrin's summary says $want"
    }
    expect_test 'mem[result] = 21' ".reference.memory[$words - 1] == 21"
    expect_test halts '.reference.halted'
    expect_test no-red-cells '.pipeline.mismatches == 0'
    expect_test 'cycles <= 12' '.pipeline.cycles <= 12'
    expect_test 'pipeline agrees (not scored)' '.pipeline.agrees'
    if [ -d "$entry" ]; then
        # The table named as the student named it: no path of the grader's.
        ln -s "$(cd "$entry" && pwd)/$name.tbl" "$alone/$name.tbl"
        (cd "$alone" && "$bin/tavrin-check" --align order "${listing[@]}" --report check.html -- program.hex "$name.tbl" >check.txt 2>&1)
        checked=$?
        for file in check.html check.txt; do
            cmp -s "$alone/$file" "out/$name/$file" || fail "$name: $file differs from tavrin-check's"
        done
        [ "$(passed 'hardware matches (not scored)')" = "$([ $checked = 0 ] && echo true || echo false)" ] ||
            fail "$name: hardware matches disagrees with tavrin-check's status $checked"
        [ "$(output 'hardware matches (not scored)')" = "$(head -1 "$alone/check.txt")" ] ||
            fail "$name: the hardware test's output is not the checker's verdict"
    fi
done

# No text a student sees names a path of the grader's.
grep -rlF -e "$scratch" out >paths.txt && fail "texts name the grader's paths: $(head -3 paths.txt)"
# The spreadsheet: a header and a row per entry, the ones not graded too.
[ "$(wc -l <out/grades.csv)" = 18 ] || fail "grades.csv: expected 18 lines, got $(wc -l <out/grades.csv)"
grep -q '^link.asm,' out/grades.csv || fail "grades.csv: no row for the link not followed"
grep -q '^warned,"yes; warning: ' out/grades.csv || fail "grades.csv: the warned source's warning is not in its row"
# One at a time, into a folder of an earlier run, the same bytes everywhere:
# nothing depends on the order children end in, and no temporary is left.
cp -R out again
"$bin/tavrin-grade" --jobs 1 --align order --answer answer.txt class again >again.txt 2>&1
diff -r out again >/dev/null || fail "--jobs 1 over an earlier run wrote other files: $(diff -rq out again | head -3)"
cmp -s stdout again.txt || fail "--jobs 1 said other lines"
# --results-only writes that one submission's results, the same as the batch's.
cp "out/wrong/results.json" wrong.json
"$bin/tavrin-grade" --results-only wrong --align order --answer answer.txt class only >/dev/null 2>&1 ||
    fail "--results-only failed"
cmp -s wrong.json only/wrong/results.json || fail "--results-only wrote other results"
[ "$(ls only)" = wrong ] || fail "--results-only wrote more than its submission: $(ls only)"
exit $failed
