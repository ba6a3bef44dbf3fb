#!/usr/bin/env bash
# tavrin-grade and its output folder: folders that overlap are refused before
# anything is touched; links planted under it are replaced, never written
# through; and a run stopped by a signal, or killed, leaves each submission's
# folder as the last run left it or as this run made it, whole, with every
# link of the class page leading to a file, and no child running on.
#
# usage: out_folder.sh BIN_DIR EXAMPLES_DIR
# shellcheck source=tests/scratch.sh
source "$(dirname "$0")/../scratch.sh"
# The state of a tree: every path with its kind and its bytes' sum.
state() { (cd "$1" && find . -printf '%y %p %l\n' | sort && find . -type f -exec md5sum {} + | sort); }

answer=$examples/class-answer.txt
right=$examples/class/ada/ada.asm

# Folders that overlap: refused with status 1 and one line naming both,
# nothing written or removed.
mkdir -p lab3 lab/class here
cp "$right" lab3/lab3.asm
printf 'a program of another student\n' >lab3/program.hex
cp "$right" lab/class.asm
cp "$right" here/other.asm
ln -s lab3 lab3-link
: >here-file
overlaps=(
    "lab3 .|the output folder holds the submissions folder lab3"
    "lab lab/class|the output folder lies inside the submissions folder lab"
    "lab3 lab3-link|the submissions folder itself"
    "lab3 lab3/new|the output folder lies inside the submissions folder lab3"
)
for case in "${overlaps[@]}"; do
    folders=${case%%|*} said=${case#*|}
    before=$(state .)
    # shellcheck disable=SC2086 # the two folders split on purpose
    "$bin/tavrin-grade" --answer "$answer" $folders >out.txt 2>err.txt
    status=$?
    [ "$status" = 1 ] || fail "$folders: status $status, not 1"
    [ "$(wc -l <err.txt)" = 1 ] && grep -qF -- "$said" err.txt ||
        fail "$folders: expected one line saying '$said', got: $(cat err.txt)"
    rm -f out.txt err.txt
    [ "$(state .)" = "$before" ] || fail "$folders: the folders were changed"
done

# A file where a submission's folder goes refuses the run, naming it.
mkdir -p taken
cp "$right" here/ada.asm
printf 'the instructor'"'"'s notes\n' >taken/ada
"$bin/tavrin-grade" --answer "$answer" here taken >/dev/null 2>err.txt
[ $? = 1 ] && grep -qF 'taken/ada: a file where the grader puts the folder of ada' err.txt ||
    fail "a file where ada/ goes: $(cat err.txt)"
[ "$(cat taken/ada)" = "the instructor's notes" ] && [ "$(ls taken)" = ada ] || fail "taken/ was changed"

# Links planted where NAME/, index.html and grades.csv go: replaced, the
# places they lead to untouched.
mkdir -p planted elsewhere
printf 'keep\n' >elsewhere/victim
ln -s ../elsewhere planted/ada
ln -s ../elsewhere/victim planted/index.html
ln -s ../elsewhere/victim planted/grades.csv
before=$(state elsewhere)
"$bin/tavrin-grade" --answer "$answer" here planted >out.txt 2>err.txt || fail "planted links: status $?: $(cat err.txt)"
[ "$(state elsewhere)" = "$before" ] || fail "a planted link was written through"
[ -d planted/ada ] && [ ! -L planted/ada ] && [ -f planted/ada/results.json ] || fail "planted/ada is not the grader's folder"
for file in index.html grades.csv; do
    [ -f "planted/$file" ] && [ ! -L "planted/$file" ] || fail "planted/$file is still a link"
done
grep -q '^ada: 5 of 5' out.txt || fail "ada not graded through a planted link: $(cat out.txt)"

# A class of 300, graded once; then graded again against another answer and
# stopped midway, by each signal.
mkdir class
for n in $(seq 1 300); do
    name=$(printf 's%03d' "$n")
    case $((n % 3)) in
    0) source=$examples/class/ada/ada.asm ;;
    1) source=$examples/class/chen.asm ;;
    2) source=$examples/class/eve.asm ;;
    esac
    cp "$source" "class/$name.asm"
done
printf 'mem[result] = 22\nhalts\n' >other-answer.txt
"$bin/tavrin-grade" --jobs 4 --answer "$answer" class old >/dev/null 2>&1 || fail "the first run failed"
"$bin/tavrin-grade" --jobs 4 --answer other-answer.txt class new >/dev/null 2>&1 || fail "the second run failed"
# Each NAME/ is the old run's or the new one's, whole; every link of the
# page leads to a file.
whole() { # whole FOLDER LABEL
    local name
    for name in $(cd class && ls | sed 's/\.asm$//'); do
        if ! diff -r "old/$name" "$1/$name" >/dev/null && ! diff -r "new/$name" "$1/$name" >/dev/null; then
            fail "$2: $name/ is neither the last run's nor the new one's"
            return
        fi
    done
    grep -o 'href="[^"#]*' "$1/index.html" | sed 's/href="//' | sort -u | while read -r link; do
        [ -f "$1/$link" ] || echo "$link"
    done >dead.txt
    [ -s dead.txt ] && fail "$2: links of index.html lead nowhere: $(head -3 dead.txt)"
    for file in index.html grades.csv; do
        cmp -s "old/$file" "$1/$file" || cmp -s "new/$file" "$1/$file" || fail "$2: $file is neither run's"
    done
}
# The instructor's own file in a submission's folder goes on in the new one.
printf 'remarks\n' >old/s001/remarks.txt
for signal in INT TERM KILL; do
    rm -rf run && cp -R old run
    "$bin/tavrin-grade" --jobs 1 --answer other-answer.txt class run >lines.txt 2>err.txt &
    pid=$!
    # Stopped once it has said some lines: those are on standard output at
    # once. Waited for generously: on a loaded machine the first lines come late.
    for _ in $(seq 1 1500); do
        [ "$(wc -l <lines.txt)" -ge 20 ] && break
        sleep 0.02
    done
    children=$(ps -o pid= --ppid "$pid")
    kill -s "$signal" "$pid"
    wait "$pid"
    status=$?
    said=$(wc -l <lines.txt)
    [ "$said" -ge 20 ] && [ "$said" -lt 300 ] || fail "$signal: $said lines before the signal: not midway"
    case $signal in
    INT) [ "$status" = 130 ] || fail "INT: status $status" ;;
    TERM) [ "$status" = 143 ] || fail "TERM: status $status" ;;
    esac
    whole run "$signal"
    if [ "$signal" != KILL ]; then
        left=$(cd run && find . -name '.tavrin-*')
        [ -z "$left" ] || fail "$signal: temporaries left: $left"
    fi
    # A child dies with the grader as soon as the kernel gets to it: given
    # some seconds on a loaded machine, not a fixed moment.
    for child in $children; do
        for _ in $(seq 1 250); do kill -0 "$child" 2>/dev/null || break; sleep 0.02; done
        kill -0 "$child" 2>/dev/null && fail "$signal: the child $child runs on"
    done
done
# After a kill, the next run clears what it left and grades as always.
"$bin/tavrin-grade" --jobs 4 --answer other-answer.txt class run >/dev/null 2>&1 || fail "the run after a kill failed"
[ "$(cat run/s001/remarks.txt 2>/dev/null)" = remarks ] || fail "the instructor's file in s001/ was lost"
rm run/s001/remarks.txt
diff -r new run >/dev/null || fail "the run after a kill differs from a fresh one: $(diff -rq new run | head -3)"
exit $failed
