#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30),
# in parallel. Each starts from the inputs the project keeps anyway, read
# where they stand (the examples and the golden cases' inputs of the target's
# kind: assembly sources, machine code, table files), and from its own corpus
# fuzz/corpus/TARGET/, which keeps only inputs that fuzzing found. New inputs
# found go to a scratch folder, not into the committed corpus; a crash, leak,
# timeout or sanitizer report fails the run and leaves the input in
# fuzz/findings/.
#
# usage: fuzz/run.sh [SECONDS [TARGET...]]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
NEED_CLANG=1 "$root/scripts/install-deps.sh"
build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DFUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for binary in "$build"/fuzz/*; do [ -f "$binary" ] && [ -x "$binary" ] && targets+=("$(basename "$binary")"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 1; }

findings=$root/fuzz/findings
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The kind of input a target reads, by its files' extension.
input_kind() {
    case $1 in
    assembler) echo asm ;;
    tavrin | tavrin-fwd) echo hex ;;
    vcd-reader) echo vcd ;;
    *) echo tbl ;;
    esac
}
# Copies of the seeds (the golden cases link some from examples/, and names
# repeat from case to case), numbered.
gather_seeds() { # gather_seeds TARGET FOLDER
    local n=0 file
    mkdir -p "$2"
    while IFS= read -r file; do
        n=$((n + 1))
        cp -L "$file" "$2/$n-${file##*/}"
    done < <(find "$root/examples" "$root/tests/golden" -name "*.$(input_kind "$1")" \
        -not -path '*/expected/*' | sort)
}
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target"
    gather_seeds "$target" "$scratch/seeds/$target"
    corpora=("$scratch/$target" "$scratch/seeds/$target")
    [ -d "$root/fuzz/corpus/$target" ] && corpora+=("$root/fuzz/corpus/$target")
    (cd "$scratch" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "${corpora[@]}" \
        >"$scratch/$target.log" 2>&1) &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $target: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$target.log" | awk '{print $2}') runs, nothing found"
    else
        echo "fuzz $target: FAILED"
        grep -E -A30 'ERROR|runtime error|SUMMARY' "$scratch/$target.log" | head -60
        failed=1
    fi
done
exit $failed
