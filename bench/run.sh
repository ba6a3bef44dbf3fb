#!/usr/bin/env bash
# Measures the programs against the plain tools a user would compare them with
# and prints one table: figure, this project, the comparison, the ratio, the
# target. Builds the programs (Release, in build-bench/) and the benchmark
# tools, generates every input into a temporary folder, and deletes each input
# as soon as its figures are taken. What each figure means: bench/README.md.
#
# usage: bench/run.sh [converter] [assembler] [simulators] [checker]   (default: all four)
#
# Environment:
#   BUILD_DIR        where the programs and tools are built (default build-bench/)
#   BIN_DIR          take the programs from there instead of building them
#   RUNS             timed runs of the assembler figures (default 9)
#   CONVERTER_RUNS   timed runs of the converter against wc -l (default 9)
#   AWK_RUNS         timed runs of the converter against the awk script
#                    (default 3: the script takes some seconds a run)
#   SIM_RUNS         timed runs of the simulator figures (default 31: a run
#                    takes about a millisecond)
#   TMPDIR           where the temporary folder goes (about 1 GB free needed)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-9}
converter_runs=${CONVERTER_RUNS:-9}
awk_runs=${AWK_RUNS:-3}
sim_runs=${SIM_RUNS:-31}
build=${BUILD_DIR:-$root/build-bench}
tools=$build/bench-tools
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4 # a small project; the machine may be shared

say() { echo "bench: $*" >&2; }

[ $# -gt 0 ] || set -- converter assembler simulators checker
for family; do
    case $family in
    converter | assembler | simulators | checker) ;;
    *) echo "usage: bench/run.sh [converter] [assembler] [simulators] [checker]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
if [ -n "${BIN_DIR:-}" ]; then
    bin=$(cd "$BIN_DIR" && pwd)
else
    say "building the programs (Release) in $build"
    # The tests' tools (model-table) are built too; the unit tests are not.
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DUNIT_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$jobs" >/dev/null
    bin=$build/bin
    # Written out, the programs' files are settled in the page cache: their
    # code maps the same way in every run.
    sync "$bin"/*
fi
mkdir -p "$tools"
for tool in gen_table gen_dump gen_asm; do
    c++ -std=c++17 -O2 -Wall -Wextra -I"$root" -o "$tools/$tool" "$root/bench/$tool.cpp"
done
# Statically linked, the measuring tool stays small: its own memory is the
# floor of every peak it reports (see measure.cpp).
c++ -std=c++17 -O2 -Wall -Wextra -I"$root" -static -o "$tools/measure" "$root/bench/measure.cpp" 2>/dev/null ||
    c++ -std=c++17 -O2 -Wall -Wextra -I"$root" -o "$tools/measure" "$root/bench/measure.cpp"
measure=$tools/measure

tmp=$(mktemp -d "${TMPDIR:-/tmp}/bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
free_kib=$(df -Pk "$tmp" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt 1048576 ]; then
    echo "bench: $tmp has $((free_kib / 1024)) MB free; the inputs and outputs need 1 GB" >&2
    exit 1
fi

# --- the table ------------------------------------------------------------

rows=()
notes=()
failed=0
add_row() { rows+=("$1|$2|$3|$4|$5|$6"); }

# Seconds as milliseconds or seconds, three significant digits or so.
duration() {
    awk -v t="$1" 'BEGIN {
        ms = t * 1000
        if (ms < 10) printf "%.2f ms", ms
        else if (ms < 1000) printf "%.1f ms", ms
        else printf "%.2f s", t
    }'
}
mebibytes() { awk -v k="$1" 'BEGIN { printf "%.2f MiB", k / 1024 }'; }
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
# "yes" when VALUE OP LIMIT holds (OP is <= or >=).
meets() {
    awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
        ok = op == "<=" ? v <= l : v >= l
        print ok ? "yes" : "NO"
    }'
}
have() {
    local program
    for program; do
        [ -x "$bin/$program" ] || { say "$bin/$program is missing"; return 1; }
    done
}
skip_rows() {
    local figure
    for figure; do
        add_row "$figure" "not measured" "" "" "" ""
    done
    failed=1
}

# --- converter: a 3-million-row table ---------------------------------------

table_rows=3000000

# A small table the generator never writes: a time within the tolerance of
# the grid and one just outside, a decimal fraction, an empty stage, the halt
# flag, a stage and a cycle count of either case, and a HALT state that ends
# the table before its last line.
write_small_table() {
    printf '%s\n' '% a table written by hand' '% to check the awk script' \
        'INPUTS clk reset;' 'OUTPUTS pc IF ID EX state ncycles;' 'PATTERN' \
        '        30> 1 0 = 0001 0000000123 0000321050 0000000000 state=FETCH 0001' \
        '   30.0005> 0 0 = 0001 000000012B 0000765432 000000001f state=DECODE 001f' \
        '    49.998> 1 0 = 0002 0000000000 0000000008 00000000FF state=EXEC 0020' \
        '   49.9995> 1 0 = 0002 0000000207 0000000000 0000777777 state=MEMORY 0021' \
        '        50> 1 0 = 0003 000000030e 0000123456 0000000ab1 state=HALT 0022' \
        '        70> 1 0 = 0004 0000000401 0000000000 0000000000 state=FETCH 0023'
}

# Whether the awk script writes what tbl2html-cpu writes: on a generated table
# of 250000 rows (times past a million, in exponent form, included) and on the
# small table above, with the default grid and with period 10 from 0.
check_awk_script() {
    local table grid period start out
    "$tools/gen_table" 250000 >"$tmp/check.tbl"
    write_small_table >"$tmp/small.tbl"
    for table in check small; do
        for grid in "20 30" "10 0"; do
            read -r period start <<<"$grid"
            "$bin/tbl2html-cpu" "$tmp/$table.tbl" "$tmp/check-cpu.html" "$period" "$start" >/dev/null
            awk -v period="$period" -v start="$start" -f "$root/bench/tbl2html.awk" \
                "$tmp/$table.tbl" >"$tmp/check-awk.html"
            if ! cmp -s "$tmp/check-cpu.html" "$tmp/check-awk.html"; then
                out="the awk script's output differs from tbl2html-cpu's on the $table table"
                out="$out (period $period, start $start), from $(cmp "$tmp/check-cpu.html" \
                    "$tmp/check-awk.html" 2>&1 | sed -n '1s/.*differ: //p')"
                notes+=("$out")
                rm -f "$tmp"/check* "$tmp/small.tbl"
                return 1
            fi
        done
    done
    notes+=("the awk script writes the same bytes as tbl2html-cpu: checked on a generated table of 250000 rows and on a small one written by hand, each with two grids")
    rm -f "$tmp"/check* "$tmp/small.tbl"
}

bench_converter_speed() {
    local figures=("tbl2html-cpu vs wc -l, 3M rows" "tbl2html-cpu vs awk script, 3M rows")
    have tbl2html-cpu || { skip_rows "${figures[@]}"; return; }
    say "converter: checking the awk script against tbl2html-cpu"
    check_awk_script || failed=1
    say "converter: generating a table of $table_rows rows"
    "$tools/gen_table" $table_rows >"$tmp/table.tbl"
    local table_mb=$(($(stat -c %s "$tmp/table.tbl") / 1000000))
    local result t_cpu t_wc t_awk r
    # The table was just written, so it is in the page cache: no warm-up run.
    # Each run writes its page to a new file (see README.md). The two
    # comparisons are measured apart, each side by side: wc -l takes a tenth
    # of a second, so it gets more runs than the awk script's ten seconds.
    say "converter: $table_mb MB; tbl2html-cpu and wc -l, $converter_runs runs each"
    if result=$("$measure" -n "$converter_runs" -w 0 \
        -r "$tmp/table.html" "$bin/tbl2html-cpu" "$tmp/table.tbl" "$tmp/table.html" \
        :: wc -l "$tmp/table.tbl"); then
        { read -r t_cpu _; read -r t_wc _; } <<<"$result"
        r=$(quotient "$t_cpu" "$t_wc")
        add_row "${figures[0]} ($table_mb MB)" "$(duration "$t_cpu")" \
            "$(duration "$t_wc") (wc -l)" "${r}x" "<= 6x" "$(meets "$r" "<=" 6)"
    else
        skip_rows "${figures[0]}"
    fi
    say "converter: tbl2html-cpu and the awk script, $awk_runs runs each"
    if result=$("$measure" -n "$awk_runs" -w 0 \
        -r "$tmp/table.html" "$bin/tbl2html-cpu" "$tmp/table.tbl" "$tmp/table.html" \
        :: -r "$tmp/table-awk.html" -o "$tmp/table-awk.html" \
        awk -f "$root/bench/tbl2html.awk" "$tmp/table.tbl"); then
        { read -r t_cpu _; read -r t_awk _; } <<<"$result"
        r=$(quotient "$t_awk" "$t_cpu")
        add_row "${figures[1]}" "$(duration "$t_cpu")" "$(duration "$t_awk") (awk)" \
            "${r}x faster" ">= 15x" "$(meets "$r" ">=" 15)"
        if cmp -s "$tmp/table.html" "$tmp/table-awk.html"; then
            notes+=("on the timed table too, the awk script wrote the same bytes as tbl2html-cpu")
        else
            notes+=("on the timed table the awk script's output differs from tbl2html-cpu's, from $(cmp \
                "$tmp/table.html" "$tmp/table-awk.html" 2>&1 | sed -n '1s/.*differ: //p')")
            failed=1
        fi
    else
        skip_rows "${figures[1]}"
    fi
    rm -f "$tmp/table.tbl" "$tmp/table.html" "$tmp/table-awk.html"
}

# The peak memory of one run of the converter on ROWS rows. The table streams
# from the generator through a named pipe, which the converter opens like a
# file, so no size needs the disk. A pipe serves one run.
peak_of_stream() {
    local result status generator
    rm -f "$tmp/table.fifo"
    mkfifo "$tmp/table.fifo"
    "$tools/gen_table" "$1" >"$tmp/table.fifo" &
    generator=$!
    status=0
    result=$("$measure" -n 1 -w 0 "$bin/tbl2html-cpu" "$tmp/table.fifo" /dev/null) || status=1
    # A converter that failed may have left the generator waiting on the pipe.
    [ $status = 0 ] || kill "$generator" 2>/dev/null || true
    wait "$generator" 2>/dev/null || true
    rm -f "$tmp/table.fifo"
    [ $status = 0 ] || return 1
    echo "${result#* }"
}

# The two sizes take turns, five runs each, and each figure is the smallest
# peak: the kernel maps a program's code in blocks of pages around each page
# it runs, and the peak of one and the same run differs by up to 32 pages from
# run to run; the smallest is what the program needs.
bench_converter_memory() {
    local figure="tbl2html-cpu peak memory, 12M rows vs 3M"
    have tbl2html-cpu || { skip_rows "$figure"; return; }
    say "converter: peak memory at $table_rows and $((4 * table_rows)) rows, 5 runs each"
    local rss_1x="" rss_4x="" peak r
    for _ in 1 2 3 4 5; do
        peak=$(peak_of_stream $table_rows) || { skip_rows "$figure"; return; }
        [ -n "$rss_1x" ] && [ "$rss_1x" -le "$peak" ] || rss_1x=$peak
        peak=$(peak_of_stream $((4 * table_rows))) || { skip_rows "$figure"; return; }
        [ -n "$rss_4x" ] && [ "$rss_4x" -le "$peak" ] || rss_4x=$peak
    done
    r=$(quotient "$rss_4x" "$rss_1x")
    add_row "$figure" "$(mebibytes "$rss_4x") (12M)" "$(mebibytes "$rss_1x") (3M)" \
        "${r}x" "equal (<= 1.02x)" "$(meets "$r" "<=" 1.02)"
}

# --- assembler: a million statements ----------------------------------------

bench_assembler() {
    local figures=("assembler vs wc -l, 1M statements" "assembler, 10000 labels vs 10"
        "assembler, 1M statements vs 100k")
    have assembler || { skip_rows "${figures[@]}"; return; }
    say "assembler: generating sources"
    "$tools/gen_asm" 1000000 10000 >"$tmp/labels-10000.s"
    "$tools/gen_asm" 1000000 10 >"$tmp/labels-10.s"
    # A tenth of the program: a tenth of the statements and of the labels.
    "$tools/gen_asm" 100000 1000 >"$tmp/small.s"
    say "assembler: $runs runs each"
    local result t_big t_wc t_few t_small r
    if result=$("$measure" -n "$runs" \
        -r "$tmp/labels-10000.hex" "$bin/assembler" "$tmp/labels-10000.s" "$tmp/labels-10000.hex" \
        :: wc -l "$tmp/labels-10000.s" \
        :: -r "$tmp/labels-10.hex" "$bin/assembler" "$tmp/labels-10.s" "$tmp/labels-10.hex" \
        :: -r "$tmp/small.hex" "$bin/assembler" "$tmp/small.s" "$tmp/small.hex"); then
        { read -r t_big _; read -r t_wc _; read -r t_few _; read -r t_small _; } <<<"$result"
        r=$(quotient "$t_big" "$t_wc")
        add_row "${figures[0]}" "$(duration "$t_big")" "$(duration "$t_wc") (wc -l)" \
            "${r}x" "<= 15x" "$(meets "$r" "<=" 15)"
        r=$(quotient "$t_big" "$t_few")
        add_row "${figures[1]}" "$(duration "$t_big")" "$(duration "$t_few") (10)" \
            "${r}x" "<= 1.5x" "$(meets "$r" "<=" 1.5)"
        r=$(quotient "$t_big" "$t_small")
        add_row "${figures[2]}" "$(duration "$t_big")" "$(duration "$t_small") (100k)" \
            "${r}x" "<= 11x" "$(meets "$r" "<=" 11)"
    else
        skip_rows "${figures[@]}"
    fi
    rm -f "$tmp"/*.s "$tmp"/*.hex
}

# --- simulators: a full run of 256 cycles -----------------------------------

# A loop that never halts, so both models run to their limit of 256: it
# loads, counts and stores words 12 to 14 and branches back on r7, which is
# never written and so never equal to r0.
#   0 loop: lw   r1, r0, 12        8        bne  r7, r0, loop
#   1       addi r1, r1, 1         9        halt
#   2       sw   r1, r0, 12        10, 11   .fill 0
#   3       lw   r2, r0, 13        12       .fill 5
#   4       add  r2, r2, r1        13       .fill 0x100
#   5       sw   r2, r0, 13        14, 15   .fill 0
#   6       nand r3, r1, r2
#   7       sw   r3, r0, 14
write_loop_program() {
    printf '%s\n' a40c 2481 840c a80d 0901 880d 4c82 8c0e dc77 e071 0000 0000 0005 0100 0000 0000
}

bench_simulators() {
    write_loop_program >"$tmp/loop.hex"
    local simulator figure result t_sim t_true r traced
    for simulator in tavrin tavrin-fwd; do
        figure="$simulator, 256 cycles with loads and stores, vs /bin/true"
        have "$simulator" || { skip_rows "$figure"; continue; }
        say "$simulator: $sim_runs runs"
        if result=$("$measure" -n "$sim_runs" \
            -r "$tmp/$simulator.html" -r "$tmp/$simulator.log" -e "$tmp/$simulator.log" \
            "$bin/$simulator" "$tmp/loop.hex" "$tmp/$simulator.html" \
            :: /bin/true); then
            { read -r t_sim _; read -r t_true _; } <<<"$result"
            r=$(quotient "$t_sim" "$t_true")
            add_row "$figure" "$(duration "$t_sim")" "$(duration "$t_true") (/bin/true)" \
                "${r}x" "<= 2x" "$(meets "$r" "<=" 2)"
            traced=$(grep -c '^<tr><td bgcolor=FFFFCC>' "$tmp/$simulator.html" || true)
            [ "$traced" = 256 ] || notes+=("$simulator traced $traced instructions, not 256")
        else
            skip_rows "$figure"
        fi
    done
    # The summary reads the run's analysis, which the explanation has built
    # already: asking for both costs little more than the explanation alone.
    figure="tavrin --explain --summary vs --explain alone"
    have tavrin || { skip_rows "$figure"; return; }
    say "tavrin --explain --summary: $sim_runs runs"
    local t_both t_explain
    if result=$("$measure" -n "$sim_runs" \
        -r "$tmp/both.html" -r "$tmp/both.json" \
        "$bin/tavrin" --explain --summary "$tmp/both.json" "$tmp/loop.hex" "$tmp/both.html" \
        :: -r "$tmp/explain.html" "$bin/tavrin" --explain "$tmp/loop.hex" "$tmp/explain.html"); then
        { read -r t_both _; read -r t_explain _; } <<<"$result"
        r=$(quotient "$t_both" "$t_explain")
        add_row "$figure" "$(duration "$t_both")" "$(duration "$t_explain") (--explain)" \
            "${r}x" "<= 1.15x" "$(meets "$r" "<=" 1.15)"
    else
        skip_rows "$figure"
    fi
}

# --- checker: the 256-cycle loop against its hardware's table ------------------

# The loop of the simulators' figure and the table a correct design with the
# memory wait gives for it (model-table): 256 cycles to line up and compare.
# The check runs the model and reads the table, so its floor is one tavrin
# run plus one tbl2html-cpu conversion of the same table; the three take turns.
bench_checker() {
    local figure="tavrin-check, the 256-cycle loop vs tavrin + tbl2html-cpu"
    local result t_check t_sim t_table r
    have tavrin-check tavrin tbl2html-cpu model-table || { skip_rows "$figure"; return; }
    write_loop_program >"$tmp/loop.hex"
    "$bin/model-table" "$tmp/loop.hex" >"$tmp/loop.tbl"
    say "tavrin-check: $sim_runs runs"
    if result=$("$measure" -n "$sim_runs" \
        -o "$tmp/check.txt" "$bin/tavrin-check" "$tmp/loop.hex" "$tmp/loop.tbl" \
        :: -r "$tmp/loop.html" -e "$tmp/loop.log" "$bin/tavrin" "$tmp/loop.hex" "$tmp/loop.html" \
        :: -r "$tmp/table.html" "$bin/tbl2html-cpu" "$tmp/loop.tbl" "$tmp/table.html"); then
        { read -r t_check _; read -r t_sim _; read -r t_table _; } <<<"$result"
        r=$(quotient "$t_check" "$(awk -v a="$t_sim" -v b="$t_table" 'BEGIN { print a + b }')")
        add_row "$figure" "$(duration "$t_check")" \
            "$(duration "$t_sim") + $(duration "$t_table")" "${r}x" "<= 1.2x" "$(meets "$r" "<=" 1.2)"
        grep -q '^same: ' "$tmp/check.txt" ||
            notes+=("tavrin-check said: $(head -1 "$tmp/check.txt")")
    else
        skip_rows "$figure"
    fi
}

# --- the run -------------------------------------------------------------------

for family; do
    case $family in
    converter) bench_converter_speed; bench_converter_memory ;;
    assembler) bench_assembler ;;
    simulators) bench_simulators ;;
    checker) bench_checker ;;
    esac
done

# --- the report --------------------------------------------------------------

echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $(uname -sr)"
echo "compiler: $(c++ --version | head -1); awk: $(awk -W version 2>/dev/null | head -1 ||
    awk --version | head -1)"
echo "runs: converter $converter_runs (against awk $awk_runs), assembler $runs, simulators $sim_runs; times are medians"
echo "load average when done: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
format="%-58s %-16s %-22s %-14s %-17s %s\n"
# shellcheck disable=SC2059
printf "$format" figure "this project" comparison ratio target met
for row in "${rows[@]}"; do
    IFS='|' read -r figure this comparison ratio target met <<<"$row"
    # shellcheck disable=SC2059
    printf "$format" "$figure" "$this" "$comparison" "$ratio" "$target" "$met"
done
[ ${#notes[@]} = 0 ] || { echo; printf 'note: %s\n' "${notes[@]}"; }
exit $failed
