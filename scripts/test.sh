#!/usr/bin/env bash
# Builds the toolchain and its tests, warnings as errors, and runs every test.
#
# usage: scripts/test.sh [BUILD_DIR [extra cmake arguments...]]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DWERROR=ON -DUNIT_TESTS=ON "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
