#!/usr/bin/env bash
# Writes into DIR one wrapper for each program of the Node build, named like
# the program, that runs its script with tests/web/run-program.js: with DIR
# first on PATH, a command line runs the WebAssembly programs as it would
# the native ones.
#
# usage: tests/web/wrappers.sh NODE_BIN DIR   (NODE_BIN: the WEB_NODE_FILES build's bin/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "$1" && pwd)
mkdir -p "$2"
for script in "$programs"/*.js; do
    name=$(basename "$script" .js)
    printf '#!/bin/sh\nexec node "%s" "%s" %s "$@"\n' "$here/run-program.js" "$script" "$name" >"$2/$name"
    chmod +x "$2/$name"
done
