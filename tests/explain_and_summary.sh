#!/usr/bin/env bash
# The simulators' additions against the report itself, over every machine-code
# file of the golden cases, every example and forty generated programs, in
# both builds:
#   - the report with --explain begins with the report without it, byte for
#     byte, and the explanation follows it;
#   - the summary's figures are those the report and its messages show: red
#     and compared ok cells, the diagram's last row, forwarding rows, trace
#     rows, range messages (and the accesses listed), and the registers after
#     each run.
#
# usage: tests/explain_and_summary.sh BIN_DIR
set -eu
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=tests/simulator_inputs.sh
source "$root/tests/simulator_inputs.sh"

failures=0
fail() {
    echo "$program $hex: $*"
    failures=$((failures + 1))
}

# The registers r1..r7 of the report's n-th register table, as a JSON array.
registers_of() {
    local words
    words=$(awk -v n="$2" '/^<tr align=center><th>hex/ && ++seen == n {
        sub(/<tr align=center><th>decimal.*/, ""); gsub(/<[^>]*>/, " "); print $2, $3, $4, $5, $6, $7, $8 }' "$1")
    # shellcheck disable=SC2086 # one word a register
    printf '%d,' $(printf '0x%s ' $words) | sed 's/^/[/; s/,$/]/'
}

for program in tavrin tavrin-fwd; do
    for hex in "${inputs[@]}"; do
        "$bin/$program" "$hex" "$scratch/plain.html" 2>"$scratch/messages" || continue
        "$bin/$program" --explain --summary "$scratch/summary.json" "$hex" "$scratch/explained.html" 2>/dev/null ||
            { fail "status $? with the options"; continue; }
        size=$(wc -c <"$scratch/plain.html")
        head -c "$size" "$scratch/explained.html" | cmp -s - "$scratch/plain.html" ||
            fail "the report is not a prefix of the explained report"
        tail -c +"$((size + 1))" "$scratch/explained.html" | head -1 |
            grep -qx '<h3 id="explanation">Explanation</h3>' || fail "no explanation after the report"

        s=$scratch/summary.json
        diagram=$(sed -n '/<h3>Pipeline Results/,/<\/table>/p' "$scratch/plain.html")
        red=$(grep -o 'bgcolor=FF0000' <<<"$diagram" | wc -l)
        white=$(grep -Ec '<td>[0-9a-f]{4,}<br>[0-9a-f]{4}$' <<<"$diagram" || true)
        last=$(grep -o '^<tr align=center><td>[0-9][0-9]*' <<<"$diagram" | tail -1 | grep -o '[0-9]*$')
        forwardings=$(grep -c 'forwarded:' <<<"$diagram" || true)
        trace_rows=$(grep -c '^<tr><td bgcolor=FFFFCC>' "$scratch/plain.html" || true)
        range_messages=$(grep -c 'out of range$' "$scratch/messages" || true)
        shown="{\"mismatches\":$red,\"retired\":$((red + white)),\"cycles\":$last,"
        shown+="\"forwardings\":$forwardings,\"instructions\":$trace_rows,"
        shown+="\"out_of_range\":$range_messages,\"accesses\":$range_messages,\"program\":\"$hex\","
        shown+="\"reference\":$(registers_of "$scratch/plain.html" 1),"
        shown+="\"pipeline\":$(registers_of "$scratch/plain.html" 2)}"
        said=$(jq -c '{mismatches: .pipeline.mismatches, retired: .pipeline.retired,
                       cycles: .pipeline.cycles, forwardings: .pipeline.forwardings,
                       instructions: .reference.instructions, out_of_range,
                       accesses: (.out_of_range_accesses | length), program,
                       reference: .reference.registers, pipeline: .pipeline.registers}' "$s")
        [ "$said" = "$shown" ] || fail "the summary says $said, the report shows $shown"
    done
done
echo "${#inputs[@]} machine-code files, both builds: $failures failures"
[ "$failures" = 0 ]
