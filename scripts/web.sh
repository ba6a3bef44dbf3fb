#!/usr/bin/env bash
# The toolchain in a browser: the programs built to WebAssembly with
# Emscripten from the very sources of the native ones, and one static page
# that runs them. Everything lands in build-web/site/: open index.html there,
# or serve the folder from any static web server.
#
# usage: scripts/web.sh [build]          builds build-web/site/
#        scripts/web.sh serve [PORT]     builds, then serves it on http://127.0.0.1:PORT/ (8000)
#        scripts/web.sh test NATIVE_BIN  builds, then tests it against the native programs
#                                        in NATIVE_BIN: every golden case and the examples
#                                        under Node, and the page in headless Chromium
#        scripts/web.sh differential NATIVE_BIN [COUNT]
#                                        builds, then runs scripts/differential.sh's
#                                        generated cases on both (a few minutes)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
site=$out/site
NEED_WEB=1 "$root/scripts/install-deps.sh"
# Emscripten's optimizer loads acorn as a Node module, from where Debian puts it.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep '/acorn/package.json$' | head -n 1 || true)
export NODE_PATH=${acorn:+$(dirname "$(dirname "$acorn")")}${NODE_PATH:+:$NODE_PATH}

build() { # build FOLDER [cmake arguments...]: every program the project defines
    emcmake cmake -S "$root" -B "$out/$1" -DBUILD_TESTING=OFF -DWERROR=ON "${@:2}" >/dev/null
    cmake --build "$out/$1" -j2 >/dev/null
}

build wasm
rm -rf "$site"
mkdir -p "$site/programs"
cp "$root"/web/index.html "$root"/web/run.js "$root"/web/style.css "$root"/web/favicon.svg "$site"/
# The page's modules, from main.js on, joined into one script.
node "$root/scripts/join-modules.js" "$root/web" main.js "$site/page.js"
cp "$out"/wasm/bin/*.js "$site/programs/"
# The examples go into the page as a script, so that it needs nothing else
# to fetch, and works opened from disk too; so do the pairings of
# examples/checks.tsv, as the check tab's controls take them.
node - "$root/examples" "$site/examples.js" <<'SCRIPT'
const fs = require('fs');
const [folder, target] = process.argv.slice(2);
const examples = fs.readdirSync(folder).filter(name => /\.(asm|tbl)$/.test(name)).sort()
    .map(name => ({ name, text: fs.readFileSync(`${folder}/${name}`, 'utf8') }));
const checks = {};
for (const line of fs.readFileSync(`${folder}/checks.tsv`, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [table, program, options = ''] = line.split('\t');
    const words = options.split(' ').filter(word => word !== '');
    const pair = { program, forwarding: false, align: '' };
    for (let k = 0; k < words.length; ++k) {
        if (words[k] === '--forwarding') pair.forwarding = true;
        else if (words[k] === '--align' && k + 1 < words.length) pair.align = words[++k];
        else throw new Error(`checks.tsv: ${table}: the page has no control for ${words[k]}`);
    }
    checks[table] = pair;
}
fs.writeFileSync(target, '// Generated from examples/ by scripts/web.sh.\nconst EXAMPLES = ' +
    JSON.stringify(examples, null, 1) + ';\n' +
    '// Each example table with its program and the options that check it.\nconst CHECKS = ' +
    JSON.stringify(checks, null, 1) + ';\n');
SCRIPT
# What the page weighs: as stored, and as a server compressing it sends it.
files=$(find "$site" -type f)
bytes=$(cat $files | wc -c)
compressed=$(for file in $files; do gzip -9c "$file" | wc -c; done | awk '{ n += $1 } END { print n }')
echo "built $site: $((bytes / 1024)) KiB, $((compressed / 1024)) KiB compressed"

case ${1:-build} in
build) ;;
serve) exec node "$root/scripts/static-server.js" "$site" "${2:-8000}" 127.0.0.1 ;;
test)
    native=$(cd "${2:?usage: scripts/web.sh test NATIVE_BIN}" && pwd)
    build node -DWEB_NODE_FILES=ON
    bash "$root/tests/web/golden.sh" "$out/node/bin"
    node "$root/tests/web/memfs.js" "$out/wasm/bin" "$native"
    node "$root/tests/web/browser.js" "$site" "$native" "$out/screenshot.png"
    ;;
differential)
    native=$(cd "${2:?usage: scripts/web.sh differential NATIVE_BIN [COUNT]}" && pwd)
    build node -DWEB_NODE_FILES=ON
    rm -rf "$out/wrappers"
    bash "$root/tests/web/wrappers.sh" "$out/node/bin" "$out/wrappers"
    "$root/scripts/differential.sh" --bins "$native" "$out/wrappers" ${3:+"$3"}
    ;;
*) echo "usage: scripts/web.sh [build | serve [PORT] | test NATIVE_BIN | differential NATIVE_BIN [COUNT]]" >&2; exit 2 ;;
esac
