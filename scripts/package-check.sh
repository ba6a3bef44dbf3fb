#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, installs it with
# dpkg, runs every program's --version and one example end to end from the
# installed paths, and removes the package again (also when a step fails).
#
# usage: scripts/package-check.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
sudo_cmd=""
[ "$(id -u)" = 0 ] || sudo_cmd=sudo
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tavrin-toolchain_*.deb)
scratch=$(mktemp -d)
cleanup() {
    $sudo_cmd dpkg -r tavrin-toolchain >/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
$sudo_cmd dpkg -i "$deb" >/dev/null
for program in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check tavrin-grade; do
    /usr/bin/$program --version
done
examples=/usr/share/doc/tavrin-toolchain/examples
/usr/bin/assembler "$examples/hazard.asm" "$scratch/hazard.hex"
/usr/bin/tavrin-fwd "$scratch/hazard.hex" "$scratch/hazard.html" 2>"$scratch/forwarding.log"
grep -q "Pipeline Results" "$scratch/hazard.html"
grep -q "qa forwarded" "$scratch/forwarding.log"
/usr/bin/tbl2html-cpu "$examples/cpu-run.tbl" "$scratch/cpu-run.html"
grep -q "<TABLE BORDER>" "$scratch/cpu-run.html"
/usr/bin/assembler "$examples/cpu-run.asm" "$scratch/cpu-run.hex"
/usr/bin/tavrin-check --align order "$scratch/cpu-run.hex" "$examples/cpu-run.tbl" | grep -q "^same: "
# Its lines go out as each submission is graded, and a reader that leaves
# early (grep -q) stops the run: the lines are kept whole first.
/usr/bin/tavrin-grade --align order --answer "$examples/class-answer.txt" "$examples/class" "$scratch/grades" \
    >"$scratch/grades.txt"
grep -q "^ada: 5 of 5: ok$" "$scratch/grades.txt"
grep -q '<p id="summary">' "$scratch/grades/index.html"
for page in assembler tavrin tavrin-fwd tbl2html tbl2html-cpu tavrin-check tavrin-grade; do
    [ -f /usr/share/man/man1/$page.1 ]
done
echo "package $(basename "$deb"): installed, every program ran from /usr/bin, removed"
