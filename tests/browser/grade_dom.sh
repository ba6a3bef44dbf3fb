#!/usr/bin/env bash
# tavrin-grade's class page in a real browser: headless Chromium opens it from
# disk and the DOM it builds is checked: a row per submission, names that hold
# markup and quotes stay text, and every link leads to a file the grader wrote
# (a fragment, to an element of that file).
#
# usage: grade_dom.sh BIN_DIR EXAMPLES_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2

# shellcheck source=tests/browser/dom_helpers.sh
source "$here/dom_helpers.sh"

mkdir class
cp -R "$examples/class/." class/
cp "$examples/class/eve.asm" "class/<b>bold<b> & \"quoted\" 'too'.asm"
cp "$examples/class/ada/ada.asm" "class/percent %41 #hash?.asm"
"$bin/tavrin-grade" --align order --answer "$examples/class-answer.txt" class out >/dev/null ||
    { echo "--- the grader failed"; exit 1; }
dom out/index.html >page.dom
submissions=$(grep -c ': [0-9.]* of [0-9.]*: ' <("$bin/tavrin-grade" --align order --answer "$examples/class-answer.txt" class out2))
expect "a row per submission" "$submissions" '<tr id="s[0-9]*" class=' page.dom
expect "no element from a name" 0 '<b>' page.dom
expect "the name as text" 1 '<td>&lt;b&gt;bold&lt;b&gt; &amp; "quoted" '"'"'too'"'"'</td>' page.dom
expect "the summary" 1 '<p id="summary">' page.dom
expect "the entries not graded, listed" 1 '<li><code>notes.txt</code>: neither NAME.asm' page.dom

# Every link, decoded as the browser reads it, names a file in out/, and a
# fragment names an element of it.
links=0
while read -r href; do
    links=$((links + 1))
    path=${href%%#*}
    file=$(printf '%b' "${path//%/\\x}")
    [ -n "$path" ] || file=index.html
    if [ ! -f "out/$file" ]; then
        echo "--- a link to nothing: $href"
        failed=1
    elif [ "$path" != "$href" ] && ! grep -q "id=\"${href#*#}\"" "out/$file"; then
        echo "--- a link to no element: $href"
        failed=1
    fi
done < <(grep -o 'href="[^"]*"' page.dom | sed 's/^href="//; s/"$//; s/&amp;/\&/g')
[ "$links" -gt 40 ] || { echo "--- only $links links"; failed=1; }
exit $failed
