#!/usr/bin/env bash
# The assembler's --listing on every source of the examples and the golden
# cases (those that assemble and those that stop at an error):
#   - the rows' texts, in order, are the source's lines as written (without
#     their line ends), each once, numbered from 1: the whole source when it
#     assembles, the lines before the failing one when pass two stops;
#   - the rows' words, in order and at consecutive addresses, are the words of
#     the machine-code file, each once;
#   - each label stands at the address of the first word made at or after the
#     line that defines it (a lone colon's empty label is never entered);
#   - the machine-code file is the one written without --listing.
#
# usage: tests/listings.sh BIN_DIR
set -eu
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A row's address and word columns (mawk has no interval expressions).
words='[0-9a-f][0-9a-f][0-9a-f][0-9a-f]  [0-9a-f][0-9a-f][0-9a-f][0-9a-f]'
failures=0 checked=0
fail() {
    echo "$source: $*"
    failures=$((failures + 1))
}

for source in "$root"/examples/*.asm "$root"/tests/golden/*/*/*.asm; do
    status=0
    "$bin/assembler" "$source" "$scratch/plain.hex" 2>/dev/null || status=$?
    "$bin/assembler" --listing "$scratch/listing" "$source" "$scratch/listed.hex" 2>/dev/null ||
        [ "$status" != 0 ] || fail "status $? with --listing"
    checked=$((checked + 1))
    cmp -s "$scratch/plain.hex" "$scratch/listed.hex" || fail "--listing changed the machine code"

    # The source as the listing gives it, and its machine code.
    awk '/^$/ { exit }
         /^ *[0-9]+  '"$words"'$/ { next }
         { sub(/^ *[0-9]+  ('"$words"'|          )  /, ""); sub(/^ *[0-9]+ *$/, ""); print }' \
        "$scratch/listing" >"$scratch/lines"
    awk '/^$/ { exit } /^ *[0-9]+  '"$words"'/ { print $3 }' "$scratch/listing" \
        >"$scratch/words"
    # Line ends as the assembler reads them: a carriage return before the line
    # feed belongs to it; a last line without one gains one here.
    rows=$(wc -l <"$scratch/lines")
    sed -e 's/\r$//' -e '$a\' "$source" | head -n "$rows" >"$scratch/source"
    if [ "$status" = 0 ]; then
        [ "$(sed -e '$a\' "$source" | wc -l)" = "$rows" ] ||
            fail "the listing of a source that assembles leaves out lines"
    fi
    cmp -s "$scratch/lines" "$scratch/source" ||
        fail "the rows are not the source: $(diff "$scratch/source" "$scratch/lines" | head -3)"
    cmp -s "$scratch/words" "$scratch/plain.hex" || fail "the rows' words are not the machine code"

    bad=$(awk 'BEGIN { n = 0 }
               /^$/ { labels = 1; next }
               !labels && /^ *[0-9]+  '"$words"'/ {
                   if ($2 != sprintf("%04x", n % 65536)) print "address " $2 " is not word " n
                   n++
                   if (!(($1 + 0) in first)) first[$1 + 0] = $2
               }
               !labels && /^ *[0-9]+/ {
                   if ($1 != line && $1 != line + 1) print "line " $1 " after line " line
                   line = $1 + 0
                   # the first word of the line, once it is made, or the next line'"'"'s
                   text = $0; sub(/^ *[0-9]+  ('"$words"'|          )  /, "", text)
                   split(text, token, /[ \t]+/); if (token[1] == "") { token[1] = token[2] }
                   # an empty label (a lone colon) is never entered in the table
                   if (token[1] ~ /.:$/ && !(line in labelled)) { labelled[line] = substr(token[1], 1, length(token[1]) - 1) }
               }
               labels { address[substr($0, 7)] = $1 }
               END {
                   for (l in labelled) {
                       if (!labels) break # cut short by an error: no label table
                       want = ""
                       for (k = l; k <= line && want == ""; k++) if (k in first) want = first[k]
                       if (want != "" && address[labelled[l]] != want)
                           print "label " labelled[l] " at " address[labelled[l]] ", its word at " want
                   }
               }' "$scratch/listing")
    [ -z "$bad" ] || fail "$bad"
done
echo "$checked sources: $failures failures"
[ "$failures" = 0 ]
