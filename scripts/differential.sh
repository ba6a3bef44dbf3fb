#!/usr/bin/env bash
# Old against new: builds the commit REV beside the working tree, runs every
# program of both builds on thousands of generated cases and compares, byte
# for byte, what each case leaves behind: standard output, standard error,
# exit status and every file in its folder. The cases (assembly sources,
# machine code, table files, command lines) come from
# tests/differential/gen_cases.cpp and the benchmark generators, the same on
# every run; COUNT scales them.
#
# A difference that an issue asks for (a new option, a refused command line) is
# listed below in EXPECTED, case by case; every other difference fails the run.
#
# usage: scripts/differential.sh REV [COUNT]
#        scripts/differential.sh --bins OLD_BIN NEW_BIN [COUNT]
#
# REV: any commit git knows (main, HEAD~3, a hash); the new side is the working
# tree, uncommitted changes included. --bins compares two folders of built
# programs instead. COUNT: default 200 (some eight thousand cases). Prints one line per program; exit status 0 when nothing
# differs unexpectedly, 1 when something does (the first few shown with their
# command and a diff), 2 on trouble (usage, a failed build, a case that hangs).
#
# Environment: JOBS (build jobs, default 2), TMPDIR (where the scratch folder
# goes; about 600 MB at the default COUNT), KEEP=1 (keep the scratch folder).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: scripts/differential.sh REV [COUNT]" >&2
    echo "       scripts/differential.sh --bins OLD_BIN NEW_BIN [COUNT]" >&2
    exit 2
}
trouble() { echo "differential: $*" >&2; exit 2; }

# Case-id patterns (shell globs) whose difference an issue asks for, and why.
# A listed case that does not differ is fine: REV may already have the change.
EXPECTED='
*/dash*-help         --help prints the usage block and exits 0 (issue 9)
*/dash*-h            -h prints the usage block and exits 0 (issue 9)
*/dash*-version      --version prints the program name and version (issue 9)
*/dash*-bogus        an unknown option is refused (issue 9)
*/dash*-x            an unknown option is refused (issue 9)
*/dash*-negabc       -abc is no number, so it is an unknown option (issue 9)
*/dash*-dashdash     -- ends the options instead of being a file name or an argument (issue 9)
assembler/locations-*        --where adds the location lines beneath a message (issue 9)
assembler/out-text-*         a machine-code file that holds text is never overwritten (issue 9)
assembler/swapped-*          swapped names: the source holds text and is left alone (issue 9)
tavrin*/explain-*    --explain appends the explanation to the report (issue 10)
tavrin*/summary-*    --summary writes the summary for scripts (issue 10)
'

# The reason a case's difference is expected, or nothing.
expected_reason() {
    local pattern reason
    while read -r pattern reason; do
        [ -n "$pattern" ] || continue
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        if [[ $1 == $pattern ]]; then
            echo "$reason"
            return
        fi
    done <<<"$EXPECTED"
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

# The cases: the generator's, and a few large inputs from the benchmark
# generators (long sources, many labels, long tables).
tools=$tmp/tools
mkdir "$tools"
cxx() { c++ -std=c++17 -O2 -Wall -Wextra -I"$root/common" -I"$root/bench" -o "$tools/$1" "$2"; }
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
for program in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check; do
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
    reason=$(expected_reason "$id")
    if [ -n "$reason" ]; then
        listed[$program]=$((${listed[$program]:-0} + 1))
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
