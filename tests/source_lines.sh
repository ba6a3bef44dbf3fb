#!/usr/bin/env bash
# The source lines that --listing adds, against the same runs without it, on
# every example (both builds) and every example check:
#   - the explanation is the one without the listing but for the line notes
#     after its pcs, the source at its end and the advice to put an
#     instruction between (given only with the listing; without it, a note
#     says so), and each note names the line the listing gives the pc it
#     follows;
#   - the summary is the one without the listing but for each cause's "line"
#     and "writer_line", which are the listing's lines of "pc" and
#     "writer_pc", and its advice, of which only the listing's may be
#     "between";
#   - the checker's lines are the ones without the listing but for the
#     " (line N)" after each pc, and each is the listing's line of that pc;
#   - tbl2html-cpu's page of each example table is the one without the
#     listing but for the tooltips of its stage cells, each naming the
#     listing's line of the cell's pc.
#
# usage: tests/source_lines.sh BIN_DIR
set -eu
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0 runs=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# The listing's line of each address: "ADDRESS LINE" lines, the address in
# four hex digits as the prose has it.
lines_of() {
    awk '/^$/ { exit } /^ *[0-9]+  [0-9a-f][0-9a-f][0-9a-f][0-9a-f]  / { print $2, $1 }' "$1"
}

# Each "PC LINE" pair the text names: a pc, then its line note, either
# "0004 (<a href="#line-17">" or "0004 (lw, <a href="#line-17">", or in the
# checker's lines "0004 (line 17)".
pairs_in() {
    grep -oE '[0-9a-f]{4} \(([a-z?]+, )?(<a href="#line-|line )[0-9]+' "$1" |
        sed -E 's/^([0-9a-f]{4}) .*[^0-9]([0-9]+)$/\1 \2/' | sort -u
}

# Pairs that the listing does not hold.
wrong_pairs() { # wrong_pairs TEXT LISTING
    pairs_in "$1" >"$scratch/pairs"
    lines_of "$2" | sort -u >"$scratch/lines"
    comm -23 "$scratch/pairs" "$scratch/lines" | tr '\n' ' '
}

without_notes() {
    sed -E -e 's/ \(<a href="#line-[0-9]+">line [0-9]+<\/a>(: <code>[^<]*<\/code>)?\)//g' \
        -e 's/, <a href="#line-[0-9]+">line [0-9]+<\/a>//g' \
        -e 's/ One instruction between [0-9a-f]{4} and [0-9a-f]{4}, or forwarding \(tavrin-fwd\), would have avoided it\./ Forwarding (tavrin-fwd) would have avoided it./g' \
        -e 's/ One instruction between [0-9a-f]{4} and [0-9a-f]{4} would have avoided it\.//g' \
        -e 's/ Both are words of line [0-9]+: write it as <code>[^<]*<\/code>, then the instruction between, then <code>[^<]*<\/code>\.//g' \
        -e '/^<h4 id="source">Source<\/h4>$/,/^<\/pre>$/d' "$1"
}

# Without the listing: no instruction between, and the note that the
# listing gives that advice.
without_listing_note() {
    grep -v '^<p>Where an instruction between would mend a hazard is advised only with the source' "$1"
}

for source in "$root"/examples/*.asm; do
    name=$(basename "$source" .asm)
    hex=$scratch/$name.hex listing=$scratch/$name.lst
    "$bin/assembler" --listing "$listing" "$source" "$hex"
    for program in tavrin tavrin-fwd; do
        runs=$((runs + 1))
        "$bin/$program" --explain --summary "$scratch/plain.json" "$hex" "$scratch/plain.html" 2>/dev/null
        "$bin/$program" --explain --listing "$listing" --summary "$scratch/lines.json" "$hex" \
            "$scratch/lines.html" 2>/dev/null || { fail "$program $name: status $? with --listing"; continue; }
        without_notes "$scratch/lines.html" | cmp -s - <(without_listing_note "$scratch/plain.html") ||
            fail "$program $name: the explanation differs but for the line notes"
        grep -q '<span id="line-1">' "$scratch/lines.html" || fail "$program $name: no source at the end"
        wrong=$(wrong_pairs "$scratch/lines.html" "$listing")
        [ -z "$wrong" ] || fail "$program $name: notes name other lines than the listing's: $wrong"

        # The listing's line of each address, as a JSON object; null where no word stands.
        # (The words' addresses count from 0 without a gap.)
        lines_of "$listing" | awk 'BEGIN { printf "{" } { printf "%s\"%d\": %d", (NR > 1 ? ", " : ""), NR - 1, $2 }
             END { print "}" }' >"$scratch/at.json"
        wrong=$(jq -r --slurpfile at "$scratch/at.json" '
            def line_of($pc): if $pc == null then null else $at[0]["\($pc)"] end;
            [.causes[] | select(.line != line_of(.pc) or .writer_line != line_of(.writer_pc))] | length' \
            "$scratch/lines.json")
        [ "$wrong" = 0 ] || fail "$program $name: $wrong causes name other lines than the listing's"
        [ "$(jq -c 'del(.causes[].line, .causes[].writer_line, .causes[].advice)' "$scratch/lines.json")" = \
            "$(jq -c 'del(.causes[].advice)' "$scratch/plain.json")" ] ||
            fail "$program $name: the summary differs but for the causes' lines and advice"
        [ "$(jq '[.causes[] | select(.advice.between != null)] | length' "$scratch/plain.json")" = 0 ] ||
            fail "$program $name: advice to put an instruction between without the listing"
    done
done

while IFS=$'\t' read -r table program options; do
    case $table in '#'* | '') continue ;; esac
    runs=$((runs + 1))
    hex=$scratch/${program%.asm}.hex listing=$scratch/${program%.asm}.lst
    status=0
    # shellcheck disable=SC2086 # the options are words on purpose
    "$bin/tavrin-check" $options "$hex" "$root/examples/$table" >"$scratch/plain.txt" || status=$?
    # shellcheck disable=SC2086
    "$bin/tavrin-check" $options --listing "$listing" "$hex" "$root/examples/$table" \
        >"$scratch/lines.txt" || [ $? = "$status" ] || fail "tavrin-check $table: another status with --listing"
    sed -E 's/ \(line [0-9]+\)//g' "$scratch/lines.txt" | cmp -s - "$scratch/plain.txt" ||
        fail "tavrin-check $table: the lines differ but for the line notes"
    wrong=$(wrong_pairs "$scratch/lines.txt" "$listing")
    [ -z "$wrong" ] || fail "tavrin-check $table: notes name other lines than the listing's: $wrong"

    # tbl2html-cpu: the page but for the tooltips of the stage cells, each the
    # listing's line of the cell's pc.
    "$bin/tbl2html-cpu" "$root/examples/$table" "$scratch/plain-table.html"
    "$bin/tbl2html-cpu" --listing "$listing" "$root/examples/$table" "$scratch/lines-table.html"
    sed 's/<TD title="[^"]*">/<TD>/g' "$scratch/lines-table.html" | cmp -s - "$scratch/plain-table.html" ||
        fail "tbl2html-cpu $table: the page differs but for the tooltips"
    grep -oE '<TD title="line [0-9]+: [^"]*">[0-9a-f]{4}' "$scratch/lines-table.html" |
        sed -E 's/^<TD title="line ([0-9]+): .*">(....)$/\2 \1/' | sort -u >"$scratch/pairs"
    lines_of "$listing" | sort -u >"$scratch/lines"
    wrong=$(comm -23 "$scratch/pairs" "$scratch/lines" | tr '\n' ' ')
    [ -z "$wrong" ] && [ -s "$scratch/pairs" ] ||
        fail "tbl2html-cpu $table: tooltips name other lines than the listing's: $wrong"
done <"$root/examples/checks.tsv"
echo "$runs runs: $failures failures"
[ "$failures" = 0 ]
