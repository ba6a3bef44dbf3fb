#!/usr/bin/env bash
# The checker's HTML page in a real browser: headless Chromium renders it and
# the DOM it builds is checked, not the text: a summary that links to the
# first differing cycle's row, the differing hardware cells marked, the
# memory cycles marked, one row per compared cycle, the table text escaped.
#
# usage: report_dom.sh BIN_DIR EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
examples=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2

# shellcheck source=tests/browser/dom_helpers.sh
source "$here/dom_helpers.sh"

"$bin/assembler" "$examples/countdown.asm" countdown.hex
"$bin/tavrin-check" --forwarding --report fault.html countdown.hex "$examples/countdown-fault.tbl" >/dev/null
dom fault.html >fault.dom
expect "the summary names the first difference" 1 '<p id="summary">differs: 2 of 54 cycles; first at cycle 14 ' fault.dom
expect "the summary links to it" 1 '<a id="first" href="#cycle-14">' fault.dom
expect "the row it links to" 1 '<tr id="cycle-14" class="differs">' fault.dom
expect "a row per cycle" 54 '<tr id="cycle-' fault.dom
expect "the differing cells" 2 '<td class="differs">' fault.dom
expect "the hardware's ID cell of cycle 14" 1 '<tr id="cycle-14".*<td class="differs">0002<br>2 2 2</td>' fault.dom

"$bin/assembler" "$examples/array-sum.asm" array-sum.hex
"$bin/tavrin-check" --forwarding --report same.html array-sum.hex "$examples/array-sum.tbl" >/dev/null
dom same.html >same.dom
expect "the summary" 1 '<p id="summary">same: 56 cycles</p>' same.dom
expect "no link without a difference" 0 'id="first"' same.dom
expect "the memory cycles (six loads, one store)" 7 '<tr id="cycle-[0-9]*" class="memory">' same.dom
expect "no cell marked" 0 'class="differs"' same.dom

# Table text in a cell's title stays text: the browser builds no element of it.
printf 'e071\n' >halt.hex
{
    printf '%%\n%%\nOUTPUTS IF ID EX state ncycles;\nPATTERN\n'
    printf '50> = 00000000000f 000000000000 <b>x</b> 000010RUN 0001\n'
} >odd.tbl
"$bin/tavrin-check" --report odd.html halt.hex odd.tbl >/dev/null
dom odd.html >odd.dom
expect "no element from the table" 0 '<b>' odd.dom
expect "the value as text in the title" 1 'title="&lt;b&gt;x&lt;/b&gt;"' odd.dom
exit $failed
