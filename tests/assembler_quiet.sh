#!/usr/bin/env bash
# The assembler's warnings never fire on ordinary programs: every example,
# and every source of the simulators', the checker's and the examples' golden
# cases that assembles, assembles with --where without a word on standard
# error.
#
# usage: assembler_quiet.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
root=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0 quiet=0
while IFS= read -r source; do
    if ! "$bin/assembler" "$source" "$scratch/plain.hex" 2>/dev/null; then continue; fi
    "$bin/assembler" --where "$source" "$scratch/where.hex" 2>"$scratch/stderr"
    if [ -s "$scratch/stderr" ] || ! cmp -s "$scratch/plain.hex" "$scratch/where.hex"; then
        echo "--- ${source#"$root"/}:"
        cat "$scratch/stderr"
        failed=1
    else
        quiet=$((quiet + 1))
    fi
done < <(find -L "$root/examples" "$root/tests/golden" -name '*.asm' -type f |
    grep -v "^$root/tests/golden/assembler/" | sort)
echo "$quiet sources assemble without a warning"
[ "$quiet" -gt 0 ] && exit $failed
exit 1
