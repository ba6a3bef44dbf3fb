#!/usr/bin/env bash
# Old against new: builds the commit REV beside the working tree, runs every
# program of both builds on thousands of generated cases and compares, byte
# for byte, what each case leaves behind: standard output, standard error,
# exit status and every file in its folder. The cases (assembly sources,
# machine code, table files, classes for the grader, command lines) come from
# tests/differential/gen_cases.cpp and the benchmark generators, the same on
# every run; COUNT scales them.
#
# usage: scripts/differential.sh REV [COUNT]
#        scripts/differential.sh --bins OLD_BIN NEW_BIN [COUNT]
#
# REV: any commit git knows (main, HEAD~3, a hash); the new side is the working
# tree, uncommitted changes included. --bins compares two folders of built
# programs instead. COUNT: default 200 (some eight thousand cases). Prints one
# line per program, then how many cases of each kind ran (the kind is the case
# id without its number: tavrin/explain, assembler/error-few), so that a
# generator change that drops a kind shows. Exit status 0 when nothing differs
# unexpectedly, 1 when something does (the first few shown with their command
# and a diff), 2 on trouble (usage, a failed build, a case that hangs, an entry
# below that cannot be read or whose probe is broken).
#
# Environment: JOBS (build jobs, default 2), TMPDIR (where the scratch folder
# goes; about 600 MB at the default COUNT), KEEP=1 (keep the scratch folder).
#
# Expected differences. A difference that an issue asks for (a new option, a
# refused command line) is declared below with `expect`, and accepted only when
# the old side lacks that change; compared with programs that already have it,
# every difference in those cases fails the run. An entry is a line (or a few)
# of four arguments, added at the end of the group of entries below:
#
#   expect PATTERN INTRODUCED PROBE REASON
#
#   PATTERN     a shell glob on case ids (PROGRAM/CASE), e.g. 'tavrin*/cycles-*'
#   INTRODUCED  what brought the change, one or more words:
#                 marker:TOKEN  the commit whose message holds the line
#                               "Expected-difference: TOKEN", exactly; TOKEN is
#                               lower-case letters, digits and '-', unique
#                 commit:HASH   a commit made before markers existed (the
#                               entries of issues 9 and 10); new entries use
#                               markers
#               Against REV the entry is in force when REV lacks one of them:
#               no commit in `git log REV` has the marker line, or HASH is
#               not an ancestor of REV.
#   PROBE       a shell command that succeeds when the programs in the folder
#               "$old" have the change. With --bins the entry is in force only
#               when the probe fails on OLD_BIN and succeeds on NEW_BIN; an
#               entry with an empty probe is never in force there. Against REV
#               the probe must succeed on the working tree's programs, which
#               have every change listed, or the run stops (status 2). The
#               probe runs in an empty scratch folder, with PATH=/usr/bin:/bin,
#               and may use `knows PROGRAM WORD`: PROGRAM's --help names WORD
#               (true when "$old" has no PROGRAM: its cases are not compared).
#   REASON      what changed and the issue that asked for it.
#
# A new difference is declared in the same commit that makes it, and that
# commit's message carries the marker line (a later commit that changes the
# same cases again adds a marker of its own to INTRODUCED, e.g.
# 'marker:cycles-option marker:cycles-limit'). For a new option --cycles N:
#
#   expect 'tavrin*/cycles-*' marker:cycles-option \
#       'knows tavrin --cycles && knows tavrin-fwd --cycles' \
#       '--cycles N stops the run after N cycles (issue 15)'
#
# and in the commit message, on a line of its own:
#
#   Expected-difference: cycles-option
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: scripts/differential.sh REV [COUNT]" >&2
    echo "       scripts/differential.sh --bins OLD_BIN NEW_BIN [COUNT]" >&2
    exit 2
}
trouble() { echo "differential: $*" >&2; exit 2; }

# The expected differences (see the header for the form of an entry).
e_pattern=() e_introduced=() e_probe=() e_reason=() e_force=()
expect() { # expect PATTERN INTRODUCED PROBE REASON
    if [ $# != 4 ] || [ -z "$1" ] || [ -z "$4" ]; then trouble "expect $1: an entry is four arguments"; fi
    local word
    for word in $2; do
        [[ $word =~ ^(marker:[a-z0-9][a-z0-9-]*|commit:[0-9a-f]{7,40})$ ]] ||
            trouble "expect $1: '$word' is neither marker:TOKEN nor commit:HASH"
    done
    [ -n "$2" ] || trouble "expect $1: nothing names what introduced it"
    e_pattern+=("$1") e_introduced+=("$2") e_probe+=("$3") e_reason+=("$4")
}
# The entries, in one group so that the probes, which expand only when they
# run, may stand in single quotes. First, probes of the command-line
# conventions and of the assembler's location lines and kept machine-code files.
# shellcheck disable=SC2016
{
    helps_all='knows assembler --help && knows tbl2html --help && knows tbl2html-cpu --help &&
        knows tavrin --explain && knows tavrin-fwd --explain'
    conventions='for p in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu; do
            knows $p --version || exit 1; done'
    refuses_all='for p in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check; do
            [ ! -x "$old/$p" ] || "$old/$p" --bogus 2>&1 | grep -q "unknown option --bogus" || exit 1
        done && { [ ! -x "$old/tavrin-check" ] || "$old/tavrin-check" --bogus 2>&1 | grep -q "^usage: "; }'
    locates='printf "\tbogus\n" >p.asm && "$old/assembler" --where p.asm p.hex 2>&1 | grep -q "^p.asm:1:"'
    warns='printf "\tadd r1, r1, 1\n\thalt\n" >w.asm &&
        "$old/assembler" --where w.asm w.hex 2>&1 | grep -qx "warning: 1 is read as register r1" &&
        printf "\tlui r1, 100\n\thalt\n" >l.asm &&
        "$old/assembler" --where l.asm l.hex 2>&1 | grep -q "^warning: lui keeps only" &&
        printf "\tlui r1, 100\n\taddi r1, r1, 36\n\thalt\n" >a.asm &&
        ! "$old/assembler" --where a.asm a.hex 2>&1 | grep -q "^warning: lui keeps only" &&
        printf "l:\taddi r1, r1, -1\n\tbne r1, 0, l\n\thalt\n" >z.asm &&
        ! "$old/assembler" --where z.asm z.hex 2>&1 | grep -q "^warning: 0 is read"'
    keeps_text='printf "text\n" >p.hex && printf "\thalt\n" >p.asm &&
        { "$old/assembler" p.asm p.hex; grep -qx text p.hex; }'
    expect '*/dash*-help' 'commit:8f4e035 commit:c66b2bf' "$helps_all" \
        '--help prints the usage block and exits 0 (issue 9)'
    expect '*/dash*-h' 'commit:8f4e035 commit:c66b2bf' "$helps_all" \
        '-h prints the usage block and exits 0 (issue 9)'
    expect '*/dash*-version' commit:8f4e035 "$conventions" \
        '--version prints the program name and version (issue 9)'
    expect '*/dash*-bogus' 'commit:8f4e035 commit:b89c535' "$refuses_all" \
        'an unknown option is refused (issue 9)'
    expect '*/dash*-x' 'commit:8f4e035 commit:b89c535' "$refuses_all" \
        'an unknown option is refused (issue 9)'
    expect '*/dash*-negabc' 'commit:8f4e035 commit:b89c535' "$refuses_all" \
        '-abc is no number, so it is an unknown option (issue 9)'
    expect '*/dash*-dashdash' commit:8f4e035 "$conventions" \
        '-- ends the options instead of being a file name or an argument (issue 9)'
    expect 'assembler/locations-*' \
        'commit:1f5ecdd marker:assembler-warnings marker:assembler-split-constants
        marker:assembler-lui-addi marker:assembler-bare-zero' \
        "$locates && $warns" \
        '--where adds the location lines beneath a message (issue 9), then warnings and new hints (issue 20)'
    expect 'assembler/out-text-*' commit:1f5ecdd "$keeps_text" \
        'a machine-code file that holds text is never overwritten (issue 9)'
    expect 'assembler/swapped-*' commit:1f5ecdd "$keeps_text" \
        'swapped names: the source holds text and is left alone (issue 9)'
    # Issue 15: the explanation's causes by timing, advice checked by the
    # model, out-of-range accesses and the final state; the summary's
    # agrees, differences, out_of_range_accesses, loaded_words and causes;
    # the checker's skipped rows and merged lines.
    explains_ends='printf "e071\n" >h.hex &&
        for p in tavrin tavrin-fwd; do
            "$old/$p" --explain h.hex $p.html 2>/dev/null && grep -q "the stopping cycle" $p.html || exit 1
        done'
    summarises_causes='printf "e071\n" >h.hex &&
        for p in tavrin tavrin-fwd; do
            "$old/$p" --summary - h.hex $p.html 2>/dev/null | grep -q "\"causes\": " || exit 1
        done'
    merges_lines='printf "e071\n" >h.hex &&
        printf "%%%%\n%%%%\nINPUTS clk reset;\nOUTPUTS IF ID EX state ncycles;\nPATTERN\n" >h.tbl &&
        printf "   30> 0 0 = 000000000000 000000000000 000000000000 000001RESET 0000\n" >>h.tbl &&
        { [ ! -x "$old/tavrin-check" ] || "$old/tavrin-check" h.hex h.tbl | grep -q "^cycles 2-4 (no row)"; }'
    expect 'tavrin*/explain-*' 'commit:3b83f0a commit:4e84c0b commit:15867c8 commit:08c7667
            marker:truth-explanation marker:truth-unexplained' \
        "knows tavrin --explain && knows tavrin-fwd --explain && $explains_ends" \
        '--explain appends the explanation to the report (issue 10); its causes decided by timing, advice checked by the model, out-of-range accesses and the final state explained (issue 15)'
    expect 'tavrin*/summary-*' 'commit:3b83f0a commit:08c7667 marker:truth-explanation marker:truth-unexplained' \
        "knows tavrin --summary && knows tavrin-fwd --summary && $summarises_causes" \
        '--summary writes the summary for scripts (issue 10); with agrees, differences, out_of_range_accesses, loaded_words and causes (issue 15)'
    expect 'tavrin-check/*' marker:truth-checker-lines "$merges_lines" \
        'the checker names the rows skipped as stalls and says consecutive identical lines once (issue 15)'
    expect 'assembler/dash*-h*' 'commit:d0820f3 marker:listing-stdout' \
        'knows assembler --listing && "$old/assembler" --help | grep -q "(- for standard output)"' \
        '--help names --listing, and its - for standard output (issue 17)'
    lines_options='knows tavrin --cycles && knows tavrin --listing &&
        knows tavrin-fwd --cycles && knows tavrin-fwd --listing'
    expect 'tavrin/dash*-h*' 'commit:1f84605 commit:5ed2073' "$lines_options" \
        '--help names --cycles and --listing (issue 17)'
    expect 'tavrin-fwd/dash*-h*' 'commit:1f84605 commit:5ed2073' "$lines_options" \
        '--help names --cycles and --listing (issue 17)'
    expect 'tavrin-check/dash*-h*' commit:5ed2073 'knows tavrin-check --listing' \
        '--help names --listing (issue 17)'
    expect 'tbl2html-cpu/dash*-h*' marker:converter-listing 'knows tbl2html-cpu --listing' \
        '--help names --listing (issue 17)'
    # Files under faults and hostile input (issue 16).
    flags='printf "e071\n" >p.hex &&
        printf "%%\n%%\nOUTPUTS IF ID EX;\nPATTERN\n   50> = 1 1 1\n   30> = 1 1 1\n" >t.tbl &&
        "$old/tavrin-check" p.hex t.tbl 2>&1 | grep -q "the time is smaller than the row before"'
    expect 'tavrin-check/*' marker:checker-flags "$flags" \
        'a row out of time order, or a program larger than memory, is trouble (issue 16)'
    expect 'tavrin*/summary-*' marker:summary-skipped-fields \
        'printf "e071\n" >p.hex && for p in tavrin tavrin-fwd; do
            "$old/$p" --summary - p.hex r.html | grep -q "\"skipped_fields\": 0" || exit 1; done' \
        'the summary counts the fields that are not words: skipped_fields, load_note (issue 16)'
    expect 'tavrin*/explain-*' marker:explain-skipped-fields \
        'printf "addi r1\n" >p.hex && for p in tavrin tavrin-fwd; do
            "$old/$p" --explain p.hex | grep -q "read in part or skipped" || exit 1; done' \
        'the explanation says what fields were not words, or that no word loaded (issue 16)'
    # No system file touched, no input written, every read error an error (issue 25).
    unreadable='mkdir f && for p in tavrin tavrin-fwd tbl2html tbl2html-cpu; do
            "$old/$p" f 2>&1 | grep -q "^file: f cannot be read: Is a directory" || exit 1; done'
    for unreadable_input in tavrin tavrin-fwd tbl2html tbl2html-cpu; do
        expect "$unreadable_input/args-000[89]" marker:read-error-is-error "$unreadable" \
            'a folder, or any read that fails, given as the input is refused, not read as empty (issue 25)'
    done
    # The change came in 9bda283, a commit without a marker line: named by its hash.
    onto_input='printf "e071\n" >p.hex && ! "$old/tavrin" p.hex out.html 2>>p.hex &&
        [ "$(cat p.hex)" = e071 ] && ! "$old/tbl2html" p.hex out.html >>p.hex'
    for stream_program in tavrin tavrin-fwd; do
        expect "$stream_program/args-001[567]" commit:9bda283 "$onto_input" \
            'standard output or standard error on an input of the run is refused (issue 25)'
    done
    expect 'tbl2html*/args-001[78]' commit:9bda283 "$onto_input" \
        'standard output or standard error on an input of the run is refused (issue 25)'
    expect 'assembler/args-001[67]' commit:9bda283 "$onto_input" \
        'standard output or standard error on an input of the run is refused (issue 25)'
    machine_code='printf "E071\r\n0000 0xe071\n" >p.hex && printf "\thalt\n" >p.asm &&
        "$old/assembler" p.asm p.hex && [ "$(cat p.hex)" = e071 ]'
    expect 'assembler/out-text-[ul]*' marker:machine-code-one-test "$machine_code" \
        'an existing file the simulators load whole as machine code (upper case, five digits) is replaced (issue 25)'
    times='printf "e071\n" >p.hex &&
        printf "%%\n%%\nOUTPUTS IF ID EX;\nPATTERN\n   30> = 1 1 1\n  nan> = 1 1 1\n" >t.tbl &&
        "$old/tavrin-check" p.hex t.tbl 2>&1 | grep -q "line 6: the time is not a finite number"'
    expect 'tavrin-check/*' marker:checker-times "$times" \
        'a row earlier than one before it, sampled or not, or a time not finite, is trouble (issue 25)'
    expect 'assembler/lone-colon-*' marker:empty-label \
        'printf ": nop\n: halt\n" >p.asm && "$old/assembler" p.asm p.hex' \
        'an empty label (a lone colon) is never entered in the table, so never a duplicate (issue 25)'
    # The page's step view and scripts read what the records decide (issues 23, 27).
    expect 'tavrin*/cycles-*' marker:cycles-reads \
        'printf "e071\n" >h.hex && for p in tavrin tavrin-fwd; do
            "$old/$p" --cycles - h.hex r.html | grep -q "\"stale_reads\": \[\]" || exit 1; done' \
        '--cycles gives each cycle row its hazards and stale_reads, each trace entry the registers after it (issues 23, 27)'
    # agrees means the same run (issue 26).
    same_run='printf "2405\n2814\n8500\ne071\n" >p.hex && for p in tavrin tavrin-fwd; do
            "$old/$p" --summary - p.hex r.html | grep -q "\"accesses\": \[" || exit 1; done &&
        "$old/tavrin" --explain p.hex | grep -q "went to mem\[0x2222\]"'
    expect 'tavrin*/summary-*' marker:same-run "$same_run" \
        'differences gains accesses; agrees needs the same halting and every access to the reference'"'"'s address (issue 26)'
    expect 'tavrin*/explain-*' marker:same-run "$same_run" \
        'with no red cell, the explanation says why the run is not the reference'"'"'s: an access elsewhere, a halt in one run only (issue 26)'
    # Every hazard named, harmless ones apart (issue 26).
    harmless='printf "2480\n2883\ne071\n" >p.hex &&
        "$old/tavrin" --summary - p.hex r.html | grep -q "\"kind\": \"harmless\""'
    expect 'tavrin*/explain-*' marker:every-hazard "$harmless" \
        'every stale read on the reference'"'"'s path is named, those that did no harm apart and without advice (issue 26)'
    expect 'tavrin*/summary-*' marker:every-hazard "$harmless" \
        'causes name every stale read, those that did no harm as harmless, without advice (issue 26)'
    expect 'tavrin*/cycles-*' marker:every-hazard "$harmless" \
        'the summary written beside the cycles names every stale read (issue 26)'
    # One verdict first (issue 26).
    verdict='printf "e071\n" >h.hex && for p in tavrin tavrin-fwd; do
            "$old/$p" --summary - h.hex r.html | grep -q "\"verdict\": " || exit 1; done'
    expect 'tavrin*/explain-*' marker:verdict "$verdict" \
        'the explanation opens with the verdict; the final state says where each difference comes from, the stopping cycle'"'"'s writes included (issue 26)'
    expect 'tavrin*/summary-*' marker:verdict "$verdict" \
        'the summary gains verdict (issue 26)'
    expect 'tavrin*/cycles-*' marker:verdict "$verdict" \
        'the summary written beside the cycles gains verdict (issue 26)'
    # Out-of-range accesses told as they are (issue 26).
    range_told='printf "2405\n2814\n8500\ne071\n" >p.hex &&
        "$old/tavrin" --explain p.hex | grep -q "no reservation helps"'
    expect 'tavrin*/explain-*' marker:range-told "$range_told" \
        'reserving advice only inside memory past the loaded words; a stale base named; one paragraph for the accesses of one instruction (issue 26)'
    expect 'tavrin*/cycles-*' marker:range-told "$range_told" \
        'the explanation written beside the cycles tells out-of-range accesses as they are (issue 26)'
    expect 'tavrin*/summary-*' marker:range-told "$range_told" \
        'the explanation written beside the summary tells out-of-range accesses as they are (issue 26)'
    expect 'tavrin-grade/*' marker:range-told "$range_told" \
        'the reports the grader writes tell out-of-range accesses as they are (issue 26)'
    # Squashes counted as the diagram shows them (issue 26).
    squash_rows='printf "2401\n0000\n0000\nc400\ne071\n" >p.hex &&
        "$old/tavrin" --explain p.hex r.html && grep -q "rows lost to squashes<td>2" r.html'
    for pattern in 'tavrin*/explain-*' 'tavrin*/summary-*' 'tavrin*/cycles-*' 'tavrin-grade/*'; do
        expect "$pattern" marker:squash-rows "$squash_rows" \
            'rows lost to squashes: two a taken branch or jump, whatever IF and ID held, as the diagram shows them (issue 26)'
    done
    # Values named with the cells that show them (issue 26).
    cells_named='printf "e071\n" >h.hex && "$old/tavrin" --cycles - h.hex r.html | grep -q "\"data\": null"'
    expect 'tavrin*/cycles-*' marker:cells-named "$cells_named" \
        '--cycles gives a load or store in EX its address and data; a value passed on is named with its cell (issue 26)'
    for pattern in 'tavrin*/explain-*' 'tavrin*/summary-*' 'tavrin-grade/*'; do
        expect "$pattern" marker:cells-named "$cells_named" \
            'a value passed on where the model computes none is named with the cell that shows it (issue 26)'
    done
    # Advice checked as the student will apply it (issue 26).
    nop_checked='printf "2405\n2881\ne071\n" >p.hex &&
        "$old/tavrin" --explain p.hex | grep -q "gives that advice, checked with a nop typed in"'
    expect 'tavrin*/explain-*' marker:nop-checked "$nop_checked" \
        'an instruction between is advised only with --listing, checked with a nop typed into the source; a movi is split into its lui and lli (issue 26)'
    expect 'tavrin*/summary-*' marker:nop-checked "$nop_checked" \
        'advice between only with --listing, checked with a nop typed in (issue 26)'
    expect 'tavrin*/cycles-*' marker:nop-checked "$nop_checked" \
        'the summary and explanation written beside the cycles give an instruction between only with --listing (issue 26)'
    expect 'tavrin-grade/*' marker:nop-checked "$nop_checked" \
        'the reports the grader writes advise an instruction between only as checked on the source (issue 26)'
    # A lui and its lli with something between them are a pair (issue 26).
    split_between='printf "\tlui r1, 300\n\tnop\n\tlli r1, 300\n\thalt\n" >s.asm &&
        ! "$old/assembler" --where s.asm s.hex 2>&1 | grep -q "^warning: "'
    expect 'assembler/locations-*' marker:split-constant-between "$split_between" \
        'no warning or movi hint on a lui and its lli with statements between that leave the register alone and run straight on (issue 26)'
    expect 'tavrin-grade/*' marker:split-constant-between "$split_between" \
        'the grader shows no warning on a lui and its lli with a nop between (issue 26)'
    # The grader accounts for every entry and scores what it says it scores (issue 24).
    grades='[ ! -x "$old/tavrin-grade" ] || {
        mkdir c && printf "\thalt\n" >c/a.asm && printf "\thalt\n" >c/a.ASM && printf "halts\n" >x.txt &&
        "$old/tavrin-grade" --answer x.txt c o >said.txt && grep -q "two entries for the name a" said.txt &&
        head -1 said.txt | grep -q "^scored: "; }'
    # A byte-order mark at the start of a text input is skipped (issue 24).
    expect '*/*bom*' marker:byte-order-mark \
        'printf "\357\273\277e071\n" >b.hex && "$old/tavrin" --summary - b.hex b.html | grep -q "\"skipped_fields\": 0"' \
        'a UTF-8 byte-order mark at the start of a source, machine code, a table, a listing or an answer is skipped (issue 24)'
    expect 'tavrin-grade/*' 'marker:grade-entries marker:grade-build-answer marker:grade-scoring marker:grade-class-files marker:grade-relative-names marker:grade-not-scored-columns' "$grades" \
        'two entries for one name refused together, hidden files and hard links not graded, an empty score for an entry not graded; a solution'"'"'s cycles taken from the build that grades; scoring that says what it scores; --results-only brings the class files up to date, left-over folders named; texts students see name no path of the grader'"'"'s (issue 24)'
    # Issue 28: value change dumps read as tables, and written by the simulators.
    reads_dumps='knows tbl2html --signal && knows tbl2html-cpu --signal && knows tavrin-check --signal'
    expect 'tbl2html*/dash*-h*' marker:vcd-reading "$reads_dumps" \
        '--help names --signal and --states, and the value change dump (issue 28)'
    expect 'tavrin-check/dash*-h*' marker:vcd-reading "$reads_dumps" \
        '--help names --signal and --states, and the value change dump (issue 28)'
    writes_dumps='knows tavrin --vcd && knows tavrin-fwd --vcd'
    expect 'tavrin/dash*-h*' marker:vcd-writing "$writes_dumps" \
        '--help names --vcd (issue 28)'
    expect 'tavrin-fwd/dash*-h*' marker:vcd-writing "$writes_dumps" \
        '--help names --vcd (issue 28)'
}

# The index of the entry in force whose pattern a case id matches, or nothing;
# with --all, of any entry.
expected_entry() { # expected_entry [--all] ID
    local all=0 k
    [ "$1" != --all ] || { all=1; shift; }
    for k in "${!e_pattern[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        if [[ $1 == ${e_pattern[$k]} ]] && { [ $all = 1 ] || [ "${e_force[$k]}" = 1 ]; }; then
            echo "$k"
            return
        fi
    done
}

old_bin='' new_bin='' rev=''
if [ "${1:-}" = --bins ]; then
    [ $# -ge 3 ] || usage
    old_bin=$(cd "$2" && pwd) || trouble "$2: no such folder"
    new_bin=$(cd "$3" && pwd) || trouble "$3: no such folder"
    shift 3
else
    [ $# -ge 1 ] || usage
    rev=$1
    shift
fi
count=${1:-200}
[ $# -le 1 ] || usage
case $count in '' | *[!0-9]*) usage ;; esac
jobs=${JOBS:-2}
started=$SECONDS

tmp=$(mktemp -d "${TMPDIR:-/tmp}/differential.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    echo "differential: scratch folder $tmp" >&2
else
    trap 'rm -rf "$tmp"' EXIT
fi

# Both builds the same way: a release build of the programs alone (an older
# commit may need GoogleTest to configure with its tests), warnings allowed (an
# older commit may warn under a newer compiler).
build() { # build SOURCE_DIR BUILD_DIR WHAT
    if ! { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DWERROR=OFF &&
        cmake --build "$2" -j"$jobs"; } >"$2.log" 2>&1; then
        tail -20 "$2.log" >&2
        trouble "the build of $3 failed (log above)"
    fi
}
if [ -n "$rev" ]; then
    hash=$(git -C "$root" rev-parse --verify --quiet "$rev^{commit}") ||
        trouble "$rev: not a commit"
    echo "differential: building $rev ($(git -C "$root" rev-parse --short "$hash")) and the working tree" >&2
    mkdir "$tmp/old-src"
    git -C "$root" archive "$hash" | tar -x -C "$tmp/old-src"
    build "$tmp/old-src" "$tmp/old-build" "$rev"
    build "$root" "$tmp/new-build" "the working tree"
    old_bin=$tmp/old-build/bin new_bin=$tmp/new-build/bin
fi

# Which entries are in force: those whose change the old side lacks.
# shellcheck disable=SC2016 # expanded in the probe's shell
probe_helpers='knows() { [ ! -x "$old/$1" ] || "$old/$1" --help 2>/dev/null | grep -qF -- "$2"; }'
probe() { # probe BIN_DIR PROBE: succeeds when the programs in BIN_DIR have the change
    [ -n "$2" ] || return 1
    local dir
    dir=$(mktemp -d "$tmp/probe.XXXXXX")
    (cd "$dir" && timeout 20 env -i PATH=/usr/bin:/bin LC_ALL=C HOME=/nonexistent old="$1" \
        bash -c "$probe_helpers"$'\n'"$2") </dev/null >/dev/null 2>&1
}
rev_has() { # rev_has WORD: the commit $hash has the change that marker:TOKEN or commit:HASH names
    case $1 in
    marker:*) grep -qxF "Expected-difference: ${1#marker:}" "$tmp/old-messages" ;;
    commit:*)
        local status=0
        git -C "$root" merge-base --is-ancestor "${1#commit:}" "$hash" 2>/dev/null || status=$?
        [ $status -le 1 ] || trouble "${1#commit:}: no commit git knows (an entry names it)"
        return $status ;;
    esac
}
[ -z "$rev" ] || git -C "$root" log --format=%B "$hash" >"$tmp/old-messages"
for k in "${!e_pattern[@]}"; do
    force=0
    if [ -n "$rev" ]; then
        for word in ${e_introduced[$k]}; do
            rev_has "$word" || force=1
        done
        [ -z "${e_probe[$k]}" ] || probe "$new_bin" "${e_probe[$k]}" ||
            trouble "the probe of '${e_pattern[$k]}' fails on the working tree's programs, which have its change"
    elif probe "$old_bin" "${e_probe[$k]}"; then
        :
    elif probe "$new_bin" "${e_probe[$k]}"; then
        force=1
    elif [ -n "${e_probe[$k]}" ]; then
        echo "differential: '${e_pattern[$k]}' not in force: its probe fails on the new programs too" >&2
    fi
    e_force[k]=$force
done

# The cases: the generator's, and a few large inputs from the benchmark
# generators (long sources, many labels, long tables).
tools=$tmp/tools
mkdir "$tools"
cxx() { c++ -std=c++17 -O2 -Wall -Wextra -I"$root" -o "$tools/$1" "$2"; }
cxx gen_cases "$root/tests/differential/gen_cases.cpp"
cxx gen_asm "$root/bench/gen_asm.cpp"
cxx gen_table "$root/bench/gen_table.cpp"
# The case folders are made once, for the old build, and copied for the new;
# the lists of cases lie beside them.
cases=$tmp/old
"$tools/gen_cases" "$cases" "$count"
mv "$cases/cases" "$tmp/cases"
add_case() { # add_case ID FILE COMMAND GENERATOR ARGUMENTS...
    local id=$1 file=$2 command=$3
    shift 3
    mkdir -p "$cases/$id"
    "$@" >"$cases/$id/$file"
    printf '%s\t%s\n' "$id" "$command" >>"$tmp/cases"
}
for statements_labels in 600-20 4000-400 12000-10000; do
    add_case "assembler/bench-$statements_labels" prog.asm "assembler prog.asm prog.hex" \
        "$tools/gen_asm" "${statements_labels%-*}" "${statements_labels#*-}"
done
for program in tbl2html tbl2html-cpu; do
    for rows in 3000 40000; do
        add_case "$program/bench-$rows" t.tbl "$program t.tbl out.html" "$tools/gen_table" $rows
    done
done

# Only the programs both builds have are compared.
programs=()
for program in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check tavrin-grade; do
    if [ -x "$old_bin/$program" ] && [ -x "$new_bin/$program" ]; then
        programs+=("$program")
    elif [ -x "$old_bin/$program" ] || [ -x "$new_bin/$program" ]; then
        echo "$program: in one build only, not compared"
    fi
done
[ ${#programs[@]} -gt 0 ] || trouble "no program is in both builds"
awk -F'\t' -v list=" ${programs[*]} " '{ split($1, id, "/") }
    index(list, " " id[1] " ") { print }' "$tmp/cases" >"$tmp/run"
cp -R "$tmp/old" "$tmp/new"

# Each side runs every case in its own folder, with nothing from the caller's
# environment and only its programs first on PATH. The two sides run at once.
cat >"$tools/run-cases" <<'EOF'
# Every case of the list $1 in its folder; its output, messages and status beside it.
# A program that spins or writes without end is stopped (status 137, 152, 153).
while IFS=$'\t' read -r id command; do
    (ulimit -t 10 -f 204800
        cd "$id" || exit 2
        eval "$command" >_stdout 2>_stderr </dev/null
        echo $? >_status)
done <"$1"
EOF
run_side() { # run_side BIN_DIR TREE
    (cd "$2" && timeout 1800 env -i PATH="$1:/usr/bin:/bin" LC_ALL=C HOME=/nonexistent \
        bash "$tools/run-cases" "$tmp/run")
}
run_side "$old_bin" "$tmp/old" &
old_run=$!
new_status=0 old_status=0
run_side "$new_bin" "$tmp/new" || new_status=$?
wait "$old_run" || old_status=$?
if [ "$old_status" != 0 ] || [ "$new_status" != 0 ]; then
    for side in old new; do
        (cd "$tmp/$side" && cut -f1 "$tmp/run" | while read -r id; do
            [ -f "$id/_status" ] || echo "$side build: $id did not finish"
        done | head -5)
    done
    trouble "a side failed or took over 30 minutes (status old $old_status, new $new_status)"
fi
# A command the shell could not run, or one stopped on both sides, would
# compare equal and prove nothing.
stopped=$(cd "$tmp/new" && find . -name _status \
    -exec grep -lx -e 126 -e 127 -e 137 -e 152 -e 153 {} + | head -5)
[ -z "$stopped" ] || trouble "cases that could not run or were stopped: $stopped"

# The cases that differ: every line of diff -rq names a path old/PROGRAM/CASE/...
(cd "$tmp" && diff -rq old new >differences) || [ $? = 1 ] || trouble "diff failed"
differing=$(awk '$1 == "Files" { path = $2 } $1 == "Only" { path = $3; sub(/:$/, "", path) }
    { split(path, part, "/"); print part[2] "/" part[3] }' "$tmp/differences" | sort -u)

declare -A listed unexpected reasons
unexpected_ids=()
for id in $differing; do
    program=${id%%/*}
    k=$(expected_entry "$id")
    if [ -n "$k" ]; then
        listed[$program]=$((${listed[$program]:-0} + 1))
        reason=${e_reason[$k]}
        reasons[$reason]=$((${reasons[$reason]:-0} + 1))
    else
        unexpected[$program]=$((${unexpected[$program]:-0} + 1))
        unexpected_ids+=("$id")
    fi
done

for program in "${programs[@]}"; do
    total=$(awk -F'\t' -v p="$program" 'index($1, p "/") == 1' "$tmp/run" | wc -l)
    printf '%-13s %5d cases: %5d unexpected differences, %5d listed as expected\n' "$program" \
        "$total" "${unexpected[$program]:-0}" "${listed[$program]:-0}"
done
# The cases of each kind, a program's kinds on its lines.
echo "cases of each kind:"
awk -F'\t' -v list="${programs[*]}" '{
        program = substr($1, 1, index($1, "/") - 1)
        kind = substr($1, index($1, "/") + 1)
        sub(/-[0-9].*$/, "", kind)
        if (!((program, kind) in count)) kinds[program] = kinds[program] " " kind
        count[program, kind]++
    }
    END {
        n = split(list, names, " ")
        for (p = 1; p <= n; p++) {
            line = sprintf("  %-13s", names[p])
            m = split(kinds[names[p]], each, " ")
            for (k = 1; k <= m; k++) {
                item = each[k] " " count[names[p], each[k]] (k < m ? "," : "")
                if (length(line) + length(item) >= 100) { print line; line = sprintf("  %-13s", "") }
                line = line " " item
            }
            print line
        }
    }' "$tmp/run"
in_force=0
for k in "${!e_force[@]}"; do in_force=$((in_force + e_force[k])); done
echo "expected differences in force (the old side lacks their change): $in_force of ${#e_pattern[@]}"
for reason in "${!reasons[@]}"; do
    printf '  listed, %4d cases: %s\n' "${reasons[$reason]}" "$reason"
done | sort -k4
# A few cases, each file that differs with the start of its diff: the first
# of each program, then the first of further kinds of case.
declare -A shown
picked=()
for pass in program kind; do
    for id in "${unexpected_ids[@]}"; do
        program=${id%%/*} kind=${id%-[0-9][0-9][0-9][0-9]}
        key=$kind
        [ $pass = kind ] || key=$program
        [ ${#picked[@]} -lt 5 ] || break
        [ -z "${shown[$key]:-}" ] || continue
        shown[$program]=1 shown[$kind]=1
        picked+=("$id")
    done
done
for id in "${picked[@]}"; do
    echo "=== $id: $(awk -F'\t' -v id="$id" '$1 == id { print $2 }' "$tmp/run")"
    k=$(expected_entry --all "$id")
    [ -z "$k" ] || echo "    (listed as '${e_reason[$k]}', not in force: the old side has that change)"
    grep -F -e " old/$id/" -e " old/$id:" -e " new/$id:" "$tmp/differences" |
        while read -r line; do
            case $line in
            Files*)
                file=${line#Files old/"$id"/} file=${file%% and new/*}
                diff -u -a --label "old $file" --label "new $file" "$tmp/old/$id/$file" \
                    "$tmp/new/$id/$file" | head -12 ;;
            *) echo "--- $line" ;;
            esac
        done
done
echo "differential: $((SECONDS - started)) s, ${#unexpected_ids[@]} unexpected differences"
[ ${#unexpected_ids[@]} = 0 ]
