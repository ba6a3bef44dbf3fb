#!/usr/bin/env bash
# The old-against-new run can fail. Builds the two simulators of a copy of the
# working tree as it stands, then again with one byte changed in the
# explanation's text, then with one byte changed in the diagram, then once
# more with both changes undone; scripts/differential.sh --bins must exit 1
# for each changed build against the first, and 0 for the rebuilt one. The
# changed bytes lie in outputs an expected difference names (the
# explanation), so a listed difference that the old side already has must
# not hide them.
#
# usage: tests/differential/self_test.sh [COUNT]   (COUNT for differential.sh, default 5)
# Environment: JOBS (build jobs, default the processors), TMPDIR, KEEP=1.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-5}
jobs=${JOBS:-$(nproc)}
fail() { echo "differential self-test: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/differential-self-test.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    echo "differential self-test: scratch folder $tmp" >&2
else
    trap 'rm -rf "$tmp"' EXIT
fi

# The files git knows or would add, as they stand in the working tree.
mkdir "$tmp/src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -xf - -C "$tmp/src"

# plant TEXT CHANGED: the one file of simulator/ holding TEXT gets CHANGED instead.
plant() {
    local files
    files=$(cd "$tmp/src" && grep -rlF -- "$1" simulator)
    [ "$(echo "$files" | grep -c .)" = 1 ] ||
        fail "not one file of simulator/ holds '$1' (${files:-none}): update the planted change"
    cp "$tmp/src/$files" "$tmp/saved"
    planted=$tmp/src/$files
    TEXT=$1 CHANGED=$2 perl -0pi -e 's/\Q$ENV{TEXT}\E/$ENV{CHANGED}/' "$planted"
    ! cmp -s "$tmp/saved" "$planted" || fail "'$1' was not changed"
}
unplant() { cp "$tmp/saved" "$planted"; touch "$planted"; }
build() { # build FOLDER: the simulators of the copy as it stands, into FOLDER
    cmake --build "$tmp/build" -j"$jobs" --target tavrin tavrin-fwd >>"$tmp/build.log" 2>&1 ||
        { tail -20 "$tmp/build.log" >&2; fail "the build failed (log above)"; }
    mkdir "$tmp/$1"
    cp "$tmp/build/bin/tavrin" "$tmp/build/bin/tavrin-fwd" "$tmp/$1/"
}
# expect STATUS FOLDER: differential.sh against the unchanged programs exits STATUS.
expect() {
    local status=0
    "$root/scripts/differential.sh" --bins "$tmp/unchanged" "$tmp/$2" "$count" \
        >"$tmp/$2.out" 2>&1 || status=$?
    if [ "$status" != "$1" ]; then
        cat "$tmp/$2.out" >&2
        fail "differential.sh exits $status on the $2 programs, not $1"
    fi
    echo "differential self-test: $2: exits $status, as it must"
}

cmake -S "$tmp/src" -B "$tmp/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DWERROR=OFF >"$tmp/build.log" 2>&1 || { tail -20 "$tmp/build.log" >&2; fail "cmake failed"; }
build unchanged
plant '"instructions retired"' '"instructions retirex"'
build explanation
unplant
plant '"<td bgcolor=FF0000>"' '"<td bgcolor=FF0001>"'
build diagram
unplant
build rebuilt
expect 1 explanation
expect 1 diagram
expect 0 rebuilt
