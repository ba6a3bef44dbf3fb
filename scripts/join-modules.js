// Joins the page's ES modules into one plain script, so that the page opens
// from disk too (a browser loads no module from a file:// address): each
// module's body, its imports taken out and its exports made plain
// declarations, in the order a browser would run them (what a module
// imports before it), all in one function's scope, so that nothing but the
// page's own globals (those of run.js and examples.js) is shared. It refuses
// an import of a name its module does not export, and a name declared at the
// top of two modules, which one scope could not hold.
//
// usage: node scripts/join-modules.js FOLDER ENTRY.js TARGET.js
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, entry, target] = process.argv.slice(2);
const IMPORT = /^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+\.js)';\n/gm;
const DECLARED = /^(export )?(?:async )?(?:function\*? |const |let |class )([\w$]+)/gm;

function fail(message) {
    console.error(`join-modules: ${message}`);
    process.exit(1);
}

const modules = new Map(); // file -> { imports: [{ names, from }], exports, declared, body }
function read(file) {
    if (modules.has(file)) return;
    const text = fs.readFileSync(path.join(folder, file), 'utf8');
    const imports = [...text.matchAll(IMPORT)].map(([, names, from]) => ({
        names: names.split(',').map(name => name.trim()).filter(name => name !== ''),
        from,
    }));
    const declarations = [...text.matchAll(DECLARED)];
    modules.set(file, {
        imports,
        exports: declarations.filter(([, exported]) => exported).map(([, , name]) => name),
        declared: declarations.map(([, , name]) => name),
        body: text.replace(IMPORT, '').replace(/^export /gm, ''),
    });
    for (const { from } of imports) read(from);
}
read(entry);

// The order a browser runs them in: each module after what it imports (a
// cycle, which ES modules allow, is run in the order first met).
const order = [];
const placed = new Set();
(function visit(file) {
    if (placed.has(file)) return;
    placed.add(file);
    for (const { from } of modules.get(file).imports) visit(from);
    order.push(file);
})(entry);

const owner = new Map();
for (const file of order) {
    const { imports, declared } = modules.get(file);
    for (const { names, from } of imports)
        for (const name of names)
            if (!modules.get(from).exports.includes(name)) fail(`${file} imports ${name}, which ${from} does not export`);
    for (const name of declared) {
        if (owner.has(name)) fail(`${name} is declared in ${owner.get(name)} and in ${file}`);
        owner.set(name, file);
    }
}

const parts = order.map(file => `// --- ${file}\n\n${modules.get(file).body.trim()}\n`);
fs.writeFileSync(target, `// The page's modules (${order.join(', ')}), joined into one script by\n` +
    `// scripts/join-modules.js.\n(() => {\n'use strict';\n\n${parts.join('\n')}})();\n`);
