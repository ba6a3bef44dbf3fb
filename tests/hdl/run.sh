#!/usr/bin/env bash
# Icarus Verilog runs of the examples' hardware tables (tests/hdl/stages.v):
# each table's words drive a design's stage registers, and the dump Icarus
# writes of them is read where the table is read.
#   - tavrin-check gives the dump the verdict and lines it gives the table,
#     with the options examples/checks.tsv gives;
#   - tbl2html-cpu writes the same page from both, and so does tbl2html
#     where the table's fields are as wide as the design's registers
#     (cpu-run.tbl; the other tables' IF and ID are 48 bits wide, which a
#     dump shows with its four characters of prefix only);
#   - ID turned over in one bit in one cycle, in the dump (the testbench's
#     FLIP define) and in the table alike, gives one and the same first
#     difference: the cycle, the stage and the source line;
#   - the model's own dump (tavrin-fwd --vcd) is `same`.
# Without iverilog the runs are skipped, status 77, saying so.
#
# usage: tests/hdl/run.sh BIN_DIR
set -eu
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
if ! command -v iverilog >/dev/null || ! command -v vvp >/dev/null; then
    echo "iverilog not found: the Icarus Verilog runs are skipped (scripts/install-deps.sh installs iverilog)"
    exit 77
fi
scratch=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "$table: $*"
    failures=$((failures + 1))
}

# simulate TABLE FOLDER [DEFINES...]: the dump of TABLE's run, FOLDER/run.vcd.
simulate() {
    mkdir -p "$2"
    awk -v dir="$2" -f "$here/table_words.awk" "$1"
    # shellcheck disable=SC2046 # the defines are words
    iverilog -g2005 $(cat "$2/defines") "${@:3}" -o "$2/tb.vvp" "$here/stages.v"
    (cd "$2" && vvp -n tb.vvp >/dev/null)
}

# flip TABLE FROM TO BIT: TABLE with bit BIT of ID turned over in its lines
# from time FROM up to TO, as the testbench's FLIP define does it.
flip() {
    awk -v from="$2" -v to="$3" -v bit="$4" '
        BEGIN { hex = "0123456789abcdef" }
        $1 == "OUTPUTS" { for (i = 2; i <= NF; i++) if ($i == "ID") id = i - 1 }
        done && $1 + 0 >= from && $1 + 0 < to {
            line = $0; sub(/>/, " > ", line); n = split(line, f, " ")
            for (k = 1; f[k] != "="; k++) {}
            v = f[k + id]; at = length(v) - int(bit / 4); d = index(hex, substr(v, at, 1)) - 1
            m = 2 ^ (bit % 4); d = int(d / m) % 2 ? d - m : d + m
            # An unknown digit stays unknown, as x does turned over.
            if (d >= 0) f[k + id] = substr(v, 1, at - 1) substr(hex, d + 1, 1) substr(v, at + 1)
            out = sprintf("%5s>", f[1]); for (i = 3; i <= n; i++) out = out " " f[i]
            print out; next
        }
        { print }
        $1 ~ /^PATTERN/ { done = 1 }' "$1"
}

while IFS=$'\t' read -r table program options; do
    case $table in "#"* | "") continue ;; esac
    # shellcheck disable=SC2206 # the options are words
    options=($options)
    run=$scratch/${table%.tbl}
    simulate "$examples/$table" "$run"
    hex=$run/program.hex
    "$bin/assembler" --listing "$run/program.lst" "$examples/$program" "$hex"
    check=("$bin/tavrin-check" "${options[@]}" --listing "$run/program.lst" "$hex")
    status=0
    "${check[@]}" "$examples/$table" >"$run/table.txt" 2>&1 || status=$?
    dump_status=0
    "${check[@]}" "$run/run.vcd" >"$run/dump.txt" 2>&1 || dump_status=$?
    [ "$status" = "$dump_status" ] || fail "status $status for the table, $dump_status for the dump"
    cmp -s "$run/table.txt" "$run/dump.txt" || fail "another verdict: $(diff "$run/table.txt" "$run/dump.txt" | head -4)"

    converters=(tbl2html-cpu)
    [ "$table" != cpu-run.tbl ] || converters+=(tbl2html)
    for converter in "${converters[@]}"; do
        "$bin/$converter" "$examples/$table" "$run/table.html"
        "$bin/$converter" "$run/run.vcd" "$run/dump.html"
        cmp -s "$run/table.html" "$run/dump.html" || fail "$converter writes another page for the dump"
    done

    # One field wrong in one cycle: ID's bit 12 (the destination register)
    # in the lines of the first sampled time from 130 on and the 10 ns after
    # it, within the cycle the sample sees.
    from=$(awk '$1 ~ /^PATTERN/ { p = 1; next } p && $1 + 0 >= 130 { print $1 + 0; exit }' \
        "$examples/$table")
    flip "$examples/$table" "$from" $((from + 10)) 12 >"$run/flipped.tbl"
    simulate "$examples/$table" "$run/flipped" -DFLIP_FROM="$from" -DFLIP_TO=$((from + 10)) -DFLIP_BIT=12
    "${check[@]}" "$run/flipped.tbl" >"$run/flipped-table.txt" 2>&1 && fail "the flipped table is same"
    "${check[@]}" "$run/flipped/run.vcd" >"$run/flipped-dump.txt" 2>&1 && fail "the flipped dump is same"
    cmp -s "$run/flipped-table.txt" "$run/flipped-dump.txt" ||
        fail "the flip: $(diff "$run/flipped-table.txt" "$run/flipped-dump.txt" | head -4)"
    grep -q "^differs: .*first at cycle [0-9]* (time $from): ID model .*(line [0-9]*)" \
        "$run/flipped-dump.txt" || fail "the flip is not the first difference: $(head -1 "$run/flipped-dump.txt")"

    forwarding=()
    case " ${options[*]} " in *" --forwarding "*) forwarding=(--forwarding) ;; esac
    simulator=tavrin
    [ ${#forwarding[@]} = 0 ] || simulator=tavrin-fwd
    "$bin/$simulator" --vcd "$run/model.vcd" "$hex" /dev/null 2>/dev/null
    verdict=$("$bin/tavrin-check" "${forwarding[@]}" "$hex" "$run/model.vcd" 2>&1) || true
    case $verdict in same:*) ;; *) fail "the model's own dump: $verdict" ;; esac
done <"$examples/checks.tsv"
[ $failures = 0 ] || { echo "$failures failures"; exit 1; }
