#!/usr/bin/env bash
# The simulators' --cycles against the report itself, over the machine-code
# files of tests/simulator_inputs.sh, in both builds:
#   - the diagram drawn again from the JSON (every numbered row, its stage
#     cells, ok cell and memory row, and the forwarding rows above it) is the
#     report's, but for the grey of shaded cells, which the JSON leaves out;
#   - the trace table drawn again from the JSON is the report's;
#   - the registers after each cycle hold what every white ok cell shows
#     written back, and after the last row the report's register table (when
#     the halt word stopped the run: its stopping cycle writes nothing);
#   - the registers and memory after each run, and the words loaded, are the
#     summary's, and the registers after the last trace entry the reference's;
#   - every hazard cause of the summary has its stale read in the row it
#     names, not harmless, and a row's stale reads are its hazards that were
#     not forwarded;
#   - the report is the one written without --cycles, byte for byte;
#   - with the listing of an example, the cycles are the same but for the
#     "line" of every stage and trace entry, which is the listing's line of
#     its pc (null for an empty stage).
#
# usage: tests/cycles.sh BIN_DIR
set -eu
bin=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/simulator_inputs.sh
source "$(dirname "$0")/simulator_inputs.sh"

# The diagram's rows and the trace table's, as the writers lay them out.
render='
def hex: if . < 16 then "0123456789abcdef"[.:.+1] else (./16 | floor | hex) + (. % 16 | hex) end;
def h4: hex | if length < 4 then ("000" + .)[-4:] else . end;
def cell(s; rest): "<td >\(s.pc | h4)<br>\(rest)";
def forwarding(ex): (if ex.forwarded_a then "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>qa forwarded: \(ex.a | h4)\n" else "" end)
    + (if ex.forwarded_b then "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>qb forwarded: \(ex.b | h4)\n" else "" end);
def cycle_row(r; next):
    forwarding(r.EX) + "<tr align=center><td>\(r.row)"
    + (if r.IF.valid then cell(r.IF; if r.IF.halt then "halt" else r.IF.mnemonic end) else "<TD><BR>" end)
    + (if r.ID.valid then cell(r.ID; "\(r.ID.rd) \(r.ID.rs1) \(r.ID.rs2)\n") else "<td><br>" end)
    + (if r.EX.valid then cell(r.EX; if r.EX.mnemonic == "sw" or r.EX.mnemonic == "lw" then r.EX.address else r.EX.result end | h4) else "<td><br>" end)
    + (if r.WB.valid then cell(r.WB; r.WB.value | h4) else "<td><br>" end)
    + (if r.ok.compared then (if r.ok.red then "<td bgcolor=FF0000>" else "<td>" end) + "\(r.ok.shown_pc | h4)<br>\(r.ok.shown_value | h4)\n" else "<td><br>\n" end);
def memory_row(r): "<tr align=center><td>\(r.row)<td colspan=5 align=center>"
    + (if r.access == "load" then "qd = \(r.value | h4) from mem[0x\(r.address | hex)]\n" else "mem[0x\(r.address | hex)] = \(r.value | h4)\n" end);
def trace_row(n; t): "<tr><td bgcolor=FFFFCC>\(n + 1)<td>\(t.pc | hex | if length < 2 then "0" + . else . end | ascii_upcase)<td>\(t.mnemonic)<td>\(t.rd)<td>\(t.value | h4 | ascii_upcase)<td>"
    + (if t.address == null then "<br>\n" else "\(t.address | h4 | ascii_upcase)\n" end);
'

failures=0
fail() {
    echo "$program $hex: $*"
    failures=$((failures + 1))
}

for program in tavrin tavrin-fwd; do
    for hex in "${inputs[@]}"; do
        "$bin/$program" "$hex" "$scratch/plain.html" 2>/dev/null || continue
        "$bin/$program" --cycles "$scratch/cycles.json" --summary "$scratch/summary.json" "$hex" \
            "$scratch/report.html" 2>/dev/null || { fail "status $? with --cycles"; continue; }
        c=$scratch/cycles.json
        cmp -s "$scratch/plain.html" "$scratch/report.html" || fail "--cycles changed the report"

        # The diagram without the shading, and without the stopping cycle's
        # forwarding rows, which follow the last numbered row.
        sed -n '/<h3>Pipeline Results/,/<\/table>/p' "$scratch/plain.html" | sed '1,3d;$d' |
            sed 's/<td bgcolor=E0E0E0 >/<td >/g' |
            awk '/^<tr align=center><td><br>/ { held = held $0 "\n"; next }
                 /^<tr align=center><td>[0-9]/ { printf "%s", held; held = "" }
                 { print }' >"$scratch/diagram"
        jq -j "$render"'.rows as $rows | range($rows | length) as $n | $rows[$n] |
            if .kind == "cycle" then cycle_row(.; $rows[$n + 1]) else memory_row(.) end' "$c" \
            >"$scratch/drawn" || fail "jq could not read the cycles"
        cmp -s "$scratch/diagram" "$scratch/drawn" ||
            fail "the diagram drawn from the cycles differs: $(diff "$scratch/diagram" "$scratch/drawn" | head -3)"

        grep '^<tr><td bgcolor=FFFFCC>' "$scratch/plain.html" >"$scratch/trace" || true
        jq -j "$render"'.reference.trace as $t | range($t | length) as $n | trace_row($n; $t[$n])' \
            "$c" >"$scratch/drawn"
        cmp -s "$scratch/trace" "$scratch/drawn" || fail "the trace drawn from the cycles differs"

        # A white ok cell of an instruction that writes rA shows what it wrote;
        # the last row's registers are the register table's when the halt word
        # stopped the run; the machine after each run is the summary's.
        said=$(jq -r --slurpfile s "$scratch/summary.json" '$s[0] as $s |
            [.rows[] | select(.kind == "cycle")] as $cycles |
            ([$cycles[] | select(.ok.compared and (.ok.red | not) and .WB.rd > 0
                and (.WB.mnemonic | IN("sw", "bne") | not))
              | select(.registers[.WB.rd - 1] != .ok.shown_value) | .row]
             | if length > 0 then "rows whose registers miss the value written back: \(.)" else empty end),
            (if $s.pipeline.halted and ($cycles | length) > 0 and $cycles[-1].registers != $s.pipeline.registers
             then "the last row'"'"'s registers are not the register table'"'"'s" else empty end),
            (if [.reference.registers, .reference.memory, .pipeline.registers, .pipeline.memory,
                 .loaded_words, (.loaded_memory | length)] !=
                [$s.reference.registers, $s.reference.memory, $s.pipeline.registers, $s.pipeline.memory,
                 $s.loaded_words, $s.loaded_words]
             then "the machine after the runs is not the summary'"'"'s" else empty end),
            (if (.reference.trace | length) > 0 and .reference.trace[-1].registers != $s.reference.registers
             then "the last trace entry'"'"'s registers are not the reference'"'"'s at the end" else empty end),
            ([$s.causes[] | select(.kind == "hazard") as $h
              | select([$cycles[] | select(.row == $h.read_cycle) | .stale_reads[]
                        | select(.register == $h.register and .harmless == false)] | length == 0)
              | .read_cycle]
             | if length > 0 then "hazard causes whose row has no such stale read: \(.)" else empty end),
            ([$cycles[] | select([.stale_reads[].register] != [.hazards[] | select(.forwarded | not) | .register])
              | .row]
             | if length > 0 then "rows whose stale reads are not their hazards not forwarded: \(.)" else empty end)' "$c")
        [ -z "$said" ] || fail "$said"

        listing=${hex%.hex}.lst
        [ -f "$listing" ] || continue
        "$bin/$program" --listing "$listing" --cycles "$scratch/lines.json" "$hex" \
            "$scratch/report.html" 2>/dev/null || { fail "status $? with --listing"; continue; }
        # The listing's line of each address, as a JSON object.
        awk 'BEGIN { printf "{" } /^$/ { exit }
             /^ *[0-9]+  [0-9a-f][0-9a-f][0-9a-f][0-9a-f]  / { printf "%s\"%d\": %d", n++ ? ", " : "", n - 1, $1 }
             END { print "}" }' "$listing" >"$scratch/lines"
        said=$(jq -r --slurpfile plain "$c" --slurpfile at "$scratch/lines" '
            def line_of($pc): $at[0]["\($pc)"];
            (if del(.. | .line?) != $plain[0] then "the cycles with a listing differ but for the lines" else empty end),
            ([.rows[] | select(.kind == "cycle") | .row as $row | .IF, .ID, .EX, .WB
              | select(.line != (if .valid then line_of(.pc) else null end)) | $row] | unique
             | if length > 0 then "rows whose stages have wrong lines: \(.)" else empty end),
            ([.reference.trace[] | select(.line != line_of(.pc))] | length
             | if . > 0 then "\(.) trace entries with wrong lines" else empty end)' "$scratch/lines.json")
        [ -z "$said" ] || fail "$said"
    done
done
echo "${#inputs[@]} machine-code files, both builds: $failures failures"
[ "$failures" = 0 ]
