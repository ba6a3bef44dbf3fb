#!/usr/bin/env bash
# The simulators' --vcd against the run itself, over the machine-code files
# of tests/simulator_inputs.sh, in both builds:
#   - the report is the one written without --vcd, byte for byte;
#   - tavrin-check of the machine code against the dump says `same` (with
#     --forwarding for tavrin-fwd's);
#   - read as a table on the default grid, the dump's last row holds the
#     registers the summary gives after a pipeline run that halted (one
#     stopped at the cycle limit ends with its last diagram row), and its rows with a
#     memory access are as many as the diagram's memory rows;
#   - `--vcd -` writes the same dump on standard output.
# Then, where GTKWave's tools are installed, the examples' dumps go through
# vcd2fst and fst2vcd and tavrin-check says `same` on what comes back.
#
# usage: tests/vcd_output.sh BIN_DIR
set -eu
bin=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/simulator_inputs.sh
source "$(dirname "$0")/simulator_inputs.sh"

failures=0
fail() {
    echo "$program $hex: $*"
    failures=$((failures + 1))
}

# The cells of a row of tbl2html's page, blank-separated.
cells() { sed -e 's/<TD>/ /g' -e 's/<[^>]*>//g'; }

for program in tavrin tavrin-fwd; do
    forwarding=()
    [ $program = tavrin ] || forwarding=(--forwarding)
    for hex in "${inputs[@]}"; do
        "$bin/$program" --summary "$scratch/summary.json" --cycles "$scratch/cycles.json" "$hex" \
            "$scratch/plain.html" 2>/dev/null || continue
        # More words than memory holds are no program tavrin-check runs.
        [ "$(wc -w <"$hex")" -le 512 ] || continue
        "$bin/$program" --vcd "$scratch/run.vcd" "$hex" "$scratch/report.html" 2>/dev/null ||
            { fail "status $? with --vcd"; continue; }
        cmp -s "$scratch/plain.html" "$scratch/report.html" || fail "--vcd changed the report"
        "$bin/$program" --vcd - "$hex" "$scratch/report.html" 2>/dev/null >"$scratch/out.vcd"
        cmp -s "$scratch/run.vcd" "$scratch/out.vcd" || fail "--vcd - wrote another dump"
        verdict=$("$bin/tavrin-check" "${forwarding[@]}" "$hex" "$scratch/run.vcd" 2>&1) ||
            fail "tavrin-check: $verdict"
        case $verdict in same:*) ;; *) fail "tavrin-check: $verdict" ;; esac

        "$bin/tbl2html" "$scratch/run.vcd" >"$scratch/page.html"
        # The columns: pc IF ID EX state ncycles r1..r7 mem_load mem_store mem_address mem_data.
        last=$(grep -A1 '^<TR ALIGN' "$scratch/page.html" | tail -1 | cells)
        read -r -a row <<<"$last"
        registers=$(jq -r '.pipeline.registers | map(. + 65536 | tostring) | join(" ")' \
            "$scratch/summary.json")
        shown=""
        for k in 6 7 8 9 10 11 12; do shown+="$((16#${row[$k]} + 65536)) "; done
        [ "$(jq .pipeline.halted "$scratch/summary.json")" = false ] || [ "${shown% }" = "$registers" ] || fail "last row's registers ${row[*]:6:7}, summary's $registers"
        accesses=$(grep -A1 '^<TR ALIGN' "$scratch/page.html" | grep -v '^<TR\|^--' | cells |
            awk '$14 == 1 || $15 == 1' | wc -l)
        memory_rows=$(jq '[.rows[] | select(.kind == "memory")] | length' "$scratch/cycles.json")
        [ "$accesses" = "$memory_rows" ] || fail "$accesses rows with an access, $memory_rows memory rows"
    done
done

if command -v vcd2fst >/dev/null && command -v fst2vcd >/dev/null; then
    for program in tavrin tavrin-fwd; do
        forwarding=()
        [ $program = tavrin ] || forwarding=(--forwarding)
        for hex in "$scratch"/[a-z]*[a-z].hex; do
            "$bin/$program" --vcd "$scratch/run.vcd" "$hex" /dev/null 2>/dev/null
            vcd2fst "$scratch/run.vcd" "$scratch/run.fst" >/dev/null 2>&1 || fail "vcd2fst failed"
            fst2vcd "$scratch/run.fst" >"$scratch/back.vcd" 2>/dev/null || fail "fst2vcd failed"
            verdict=$("$bin/tavrin-check" "${forwarding[@]}" "$hex" "$scratch/back.vcd" 2>&1) ||
                fail "after fst2vcd, tavrin-check: $verdict"
        done
    done
else
    echo "vcd2fst or fst2vcd missing: the round trip through GTKWave's tools is left out" \
        "(scripts/install-deps.sh installs gtkwave)"
fi
[ $failures = 0 ] || { echo "$failures failures"; exit 1; }
