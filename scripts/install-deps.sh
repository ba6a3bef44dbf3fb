#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian).
# BUILD_ONLY=1: only what building the programs needs (the demo).
set -eu
missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v make >/dev/null || missing+=(make)
if [ "${BUILD_ONLY:-0}" != 1 ]; then
    command -v jq >/dev/null || missing+=(jq) # the summary's tests and the README's grading loop
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
    command -v man >/dev/null || missing+=(man-db) # the manual pages' check
    command -v script >/dev/null || missing+=(bsdutils) # a pseudo-terminal for the assembler's cases
    command -v chromium >/dev/null || missing+=(chromium) # the checker's page is tested in a browser
    command -v iverilog >/dev/null || missing+=(iverilog) # the value change dumps of real Verilog runs
    command -v vcd2fst >/dev/null || missing+=(gtkwave) # its tools read the simulators' dumps back
fi
if [ "${NEED_CLANG:-0}" = 1 ]; then
    command -v clang++ >/dev/null || missing+=(clang)
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
        missing+=(libclang-rt-dev)
fi
if [ "${NEED_WEB:-0}" = 1 ]; then
    # The WebAssembly build and its tests: Emscripten (which brings Node), and
    # Chromium for the page's test unless CHROMIUM names one.
    command -v em++ >/dev/null || missing+=(emscripten)
    command -v node >/dev/null || missing+=(nodejs)
    [ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || missing+=(chromium)
    command -v npm >/dev/null || missing+=(npm) # the page's accessibility audit, below
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" = 0 ] || sudo_cmd=sudo
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
if [ "${NEED_WEB:-0}" = 1 ]; then
    # The accessibility audit the page's browser test runs in the page, from
    # the npm registry into the build's own folder (never into the site, nor
    # the repository): build-web/npm/node_modules/axe-core/axe.min.js.
    npm_folder=$(cd "$(dirname "$0")/.." && pwd)/build-web/npm
    if [ ! -f "$npm_folder/node_modules/axe-core/axe.min.js" ]; then
        echo "installing: axe-core into $npm_folder"
        mkdir -p "$npm_folder"
        npm install --prefix "$npm_folder" --no-save --no-audit --no-fund --ignore-scripts --loglevel=error axe-core@4.14.1 >/dev/null
    fi
fi
