#!/usr/bin/env bash
# Runs one end-to-end case and compares everything it leaves behind.
#
# A case is a folder holding:
#   cmd        one shell command line, run in a scratch copy of the folder with
#              the built programs first on PATH (it may redirect, e.g. > /dev/full)
#   setup      optional shell script run first in the scratch copy, to generate
#              inputs too big to keep in the repository
#   inputs     whatever files the command reads; a symbolic link is copied as
#              the file it points to (cases that run a program of examples/)
#   expected/  stdout, stderr, status (each optional: absent means empty, empty,
#              0), and every file the command must write, compared whole;
#              and `ignored`, optional: the files the command writes that are
#              not compared (intermediates, a whole output folder), one path
#              or shell pattern a line, relative to the case's folder (a
#              folder's name covers all below it). Any other file the command
#              writes, or changes, fails the case.
#
# With UPDATE_GOLDEN=1 the actual results are written into expected/ instead;
# review them by hand before committing.
#
# usage: run_case.sh BIN_DIR CASE_DIR
set -u
bin_dir=$1
case_dir=$(cd "$2" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work=$scratch/work
mkdir "$work"
cp -RL "$case_dir"/. "$work"/
rm -rf "$work/expected"

cd "$work" || exit 2
if [ -f setup ]; then
    bash setup || { echo "setup failed"; exit 2; }
fi
# What the command writes is what is newer than this mark afterwards.
touch "$scratch/mark"
PATH="$bin_dir:$PATH" bash -c "$(cat cmd)" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
echo $? >"$scratch/status"

expected=$case_dir/expected
if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
    mkdir -p "$expected"
    for stream in stdout stderr; do
        if [ -s "$scratch/$stream" ]; then cp "$scratch/$stream" "$expected/$stream"; else rm -f "$expected/$stream"; fi
    done
    if [ "$(cat "$scratch/status")" = 0 ]; then rm -f "$expected/status"; else cp "$scratch/status" "$expected/status"; fi
    echo "updated $expected (files the command wrote are compared only if listed there)"
    for file in "$expected"/*; do
        name=$(basename "$file")
        case $name in stdout|stderr|status|ignored) continue ;; esac
        cp "$work/$name" "$file"
    done
    exit 0
fi

failed=0
compare() { # compare LABEL EXPECTED ACTUAL
    if ! cmp -s "$2" "$3"; then
        echo "--- $1 differs (expected, actual):"
        diff -u "$2" "$3" | head -40
        failed=1
    fi
}
for stream in stdout stderr; do
    if [ -f "$expected/$stream" ]; then compare "$stream" "$expected/$stream" "$scratch/$stream"
    else compare "$stream" /dev/null "$scratch/$stream"; fi
done
if [ -f "$expected/status" ]; then compare status "$expected/status" "$scratch/status"
else echo 0 >"$scratch/zero"; compare status "$scratch/zero" "$scratch/status"; fi
for file in "$expected"/*; do
    [ -e "$file" ] || continue
    name=$(basename "$file")
    case $name in stdout|stderr|status|ignored) continue ;; esac
    if [ -f "$work/$name" ]; then compare "$name" "$file" "$work/$name"
    else echo "--- $name was not written"; failed=1; fi
done
# Every file the command wrote is compared or named as ignored.
ignored=()
if [ -f "$expected/ignored" ]; then
    while IFS= read -r pattern; do
        [ -n "$pattern" ] && ignored+=("$pattern")
    done <"$expected/ignored"
fi
listed() { # listed PATH: compared (expected/PATH), or covered by a line of ignored
    local pattern LC_ALL=C # names byte for byte, UTF-8 or not
    [ "$1" != ignored ] && [ -f "$expected/$1" ] && return 0
    for pattern in "${ignored[@]}"; do
        # shellcheck disable=SC2053 # a line is a pattern on purpose
        [[ $1 == $pattern || $1 == $pattern/* ]] && return 0
    done
    return 1
}
while IFS= read -r -d '' path; do
    path=${path#./}
    case $path in stdout|stderr|status) continue ;; esac
    if ! listed "$path"; then
        echo "--- $path was written, but the case neither compares it nor lists it in expected/ignored"
        failed=1
    fi
done < <(find . \( -type f -o -type l \) -newer "$scratch/mark" -print0)
exit $failed
