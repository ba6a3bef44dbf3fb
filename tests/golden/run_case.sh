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
#              0), and every file the command must write, compared whole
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
        case $name in stdout|stderr|status) continue ;; esac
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
    case $name in stdout|stderr|status) continue ;; esac
    if [ -f "$work/$name" ]; then compare "$name" "$file" "$work/$name"
    else echo "--- $name was not written"; failed=1; fi
done
exit $failed
