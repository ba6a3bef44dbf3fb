#!/usr/bin/env bash
# Every golden case, run on the WebAssembly programs under Node instead of
# the native ones: the same command lines, with small wrappers on PATH that
# run each program's script on Node's real file system, compared with the
# same expected files. Cases that cannot agree because of the host are listed
# below with the reason; they must still differ (so that the list stays true).
#
# usage: tests/web/golden.sh NODE_BIN   (the scripts of the WEB_NODE_FILES build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
golden=$(cd "$here/../golden" && pwd)
programs=$(cd "$1" && pwd)

# run-program.js sets right what Emscripten's view of Node's file system
# would show (terminals, pipes opened by name); what it cannot is listed. An
# entry reads
#   [family/case]="the reason"
through_links="a name for standard output is opened anew on Node's file system: an appended file is written from its start"
declare -A host_differences=(
    [tavrin/outputs-through-links]=$through_links
    [tavrin-check/report-through-links]=$through_links
    [tavrin/stdout-is-input]="the program's standard output is Node's stream, never the file the shell opened"
    [tavrin/summary-odd-name]="Node's file names are text: a name that is not UTF-8 cannot be opened"
    [tbl2html/interrupted-page]="a WebAssembly program has no signal handlers: INT and TERM leave the temporary"
)

# The wrappers, and the cases' scratch folders, beside the build.
work=$programs/../golden-run
rm -rf "$work"
mkdir -p "$work/bin" "$work/tmp"
wrappers=$(cd "$work/bin" && pwd)
export TMPDIR=$(cd "$work/tmp" && pwd)
trap 'rm -rf "$work"' EXIT
bash "$here/wrappers.sh" "$programs" "$wrappers"

passed=0 failed=0
for case_dir in "$golden"/*/*/; do
    [ -f "$case_dir/cmd" ] || continue
    case_name=${case_dir#"$golden"/}
    case_name=${case_name%/}
    # tavrin-grade forks a process for each submission: native only, no Node build.
    [[ $case_name == tavrin-grade/* ]] && continue
    result=$(bash "$golden/run_case.sh" "$wrappers" "$case_dir" 2>&1)
    status=$?
    reason=${host_differences[$case_name]:-}
    if [ -n "$reason" ]; then
        if [ $status = 0 ]; then
            echo "FAIL $case_name: agrees now, though listed as a host difference ($reason)"
            failed=$((failed + 1))
        else
            echo "ok   $case_name differs, as listed: $reason"
            passed=$((passed + 1))
        fi
    elif [ $status = 0 ]; then
        passed=$((passed + 1))
    else
        echo "FAIL $case_name"
        echo "$result"
        failed=$((failed + 1))
    fi
done
echo "golden-under-node: $passed passed, $failed failed"
[ $failed = 0 ]
