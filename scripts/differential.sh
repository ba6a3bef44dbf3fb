#!/usr/bin/env bash
# Old against new: builds revision REV (default main) beside the working tree,
# runs both builds of every program on generated inputs and on a table of
# command lines, and compares everything each run leaves (standard output,
# standard error, exit status, every file written) byte for byte.
#
# A difference is a failure unless the case is listed below as expected to
# differ (what a change asked for: a new option, a refused command line); a
# case so listed that does not differ is a failure too, so the list stays
# true. Inputs come from scripts/differential/inputs.awk, seeded.
#
# usage: scripts/differential.sh [REV [COUNT [SEED]]]   (COUNT inputs of each kind, default 1000)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-main}
count=${2:-1000}
seed=${3:-1}
work=$(mktemp -d)
if [ -n "${KEEP:-}" ]; then echo "kept: $work" >&2; else trap 'rm -rf "$work"' EXIT; fi
jobs=2

echo "building $rev and the working tree" >&2
mkdir "$work/old-src"
git -C "$root" archive "$rev" | tar -x -C "$work/old-src"
cmake -S "$work/old-src" -B "$work/old-build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/old-build" -j$jobs >/dev/null
cmake -S "$root" -B "$root/build-differential" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build-differential" -j$jobs >/dev/null
old_bin=$work/old-build/bin
new_bin=$root/build-differential/bin

in=$work/inputs
mkdir -p "$in/asm" "$in/hex" "$in/tbl"
awk -v DIR="$in" -v COUNT="$count" -v SEED="$seed" -f "$root/scripts/differential/inputs.awk"
printf 'e071\n' >"$in/halt.hex"

# The cases: NAME, then same or differs, then the command line (run in an
# empty folder of its own, the programs first on PATH).
cases=$work/cases
{
    samplings=("" "10 0" "-5 -1e300" "-inf 0" "-5ns 2" "abc abc" "0 30" "2.5 -0.5" "1e300 -nan")
    for ((k = 0; k < count; k++)); do
        n=$(printf %04d $k)
        printf 'asm-%s\tsame\tassembler %s out.hex\n' "$n" "$in/asm/$n.asm"
        printf 'asm-stdout-%s\tsame\tassembler %s /dev/stdout\n' "$n" "$in/asm/$n.asm"
        printf 'tavrin-%s\tsame\ttavrin %s out.html\n' "$n" "$in/hex/$n.hex"
        printf 'tavrin-fwd-%s\tsame\ttavrin-fwd %s\n' "$n" "$in/hex/$n.hex"
        s=${samplings[k % ${#samplings[@]}]}
        printf 'tbl2html-%s\tsame\ttbl2html %s out.html %s\n' "$n" "$in/tbl/$n.tbl" "$s"
        printf 'tbl2html-cpu-%s\tsame\ttbl2html-cpu %s /dev/stdout %s\n' "$n" "$in/tbl/$n.tbl" "$s"
    done
    # Command lines. Each program's argument of the usual kind:
    declare -A arg=([assembler]="$in/asm/0000.asm" [tavrin]="$in/halt.hex" [tavrin-fwd]="$in/halt.hex"
                    [tbl2html]="$in/tbl/0000.tbl" [tbl2html-cpu]="$in/tbl/0000.tbl")
    for p in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu; do
        a=${arg[$p]}
        printf '%s-no-arguments\tsame\t%s\n' "$p" "$p"
        printf '%s-extra-arguments\tsame\t%s %s out.x y z w v\n' "$p" "$p" "$a"
        printf '%s-lone-dash\tsame\t%s - out.x\n' "$p" "$p"
        printf '%s-negative-number\tsame\t%s %s -5 -1e300 -inf\n' "$p" "$p" "$a"
        printf '%s-missing-file\tsame\t%s no-such-file out.x\n' "$p" "$p"
        # asked for: help, version, the end of the options, unknown options
        printf '%s-help\tdiffers\t%s --help\n' "$p" "$p"
        printf '%s-h\tdiffers\t%s %s -h\n' "$p" "$p" "$a"
        printf '%s-version\tdiffers\t%s --version\n' "$p" "$p"
        printf '%s-options-end\tdiffers\t%s -- %s out.x\n' "$p" "$p" "$a"
        printf '%s-unknown-option\tdiffers\t%s %s out.x -o\n' "$p" "$p" "$a"
        printf '%s-unknown-long-option\tdiffers\t%s --output=x %s\n' "$p" "$p" "$a"
    done
    printf 'assembler-where\tdiffers\tassembler --where %s out.hex\n' "$in/asm/0000.asm"
    # asked for: a machine-code file that holds text is never replaced
    printf 'assembler-swapped\tdiffers\tcp %s prog.asm; cp %s prog.hex; assembler prog.hex prog.asm\n' \
        "$in/asm/0001.asm" "$in/halt.hex"
    printf 'assembler-over-machine-code\tsame\tcp %s old.hex; assembler %s old.hex\n' \
        "$in/halt.hex" "$in/asm/0002.asm"
    printf 'assembler-over-empty\tsame\t: >old.hex; assembler %s old.hex\n' "$in/asm/0002.asm"
} >"$cases"

run_side() { # run_side BIN_DIR OUT_DIR
    mkdir -p "$2"
    while IFS=$'\t' read -r name expect command; do
        mkdir "$2/$name"
        (cd "$2/$name" || exit 2
            set +e
            PATH="$1:$PATH" bash -c "$command" >stdout 2>stderr </dev/null
            echo $? >status)
    done <"$cases"
}
echo "running $(wc -l <"$cases") cases on each side" >&2
run_side "$old_bin" "$work/old" &
run_side "$new_bin" "$work/new"
wait

differing=$work/differing
(cd "$work" && diff -rq old new || true) |
    sed -E 's#^Files old/([^/]*)/.*#\1#; s#^Only in (old|new)/([^/:]*).*#\2#; s#^Only in (old|new): (.*)#\2#' |
    sort -u >"$differing"
failed=0
same=0
expected=0
while IFS=$'\t' read -r name expect command; do
    if grep -qxF "$name" "$differing"; then
        if [ "$expect" = same ]; then
            echo "--- $name differs: $command"
            (cd "$work" && diff -r old/"$name" new/"$name" | head -20)
            failed=1
        else
            expected=$((expected + 1))
        fi
    elif [ "$expect" = differs ]; then
        echo "--- $name is listed as differing but does not: $command"
        failed=1
    else
        same=$((same + 1))
    fi
done <"$cases"
echo "$same cases the same, $expected differing as listed"
exit $failed
