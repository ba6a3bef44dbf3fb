#!/usr/bin/env bash
# Renders one manual page as man(1) does and fails on any warning of the
# formatter or an empty page.
#
# usage: check_page.sh PAGE
set -u
page=$1
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$page.warnings")
status=$?
if [ $status -ne 0 ] || [ -s "$page.warnings" ] || [ -z "$rendered" ]; then
    echo "$page: status $status"
    cat "$page.warnings"
    exit 1
fi
rm -f "$page.warnings"
