// The page's way of running the programs, compared with the native programs:
// every example, the fixtures here and the fuzz corpora go through
// web/run.js (the page's runner: a fresh module instance a run, files in
// memory) and through the native program on real files, with the same
// command line. Exit status, standard output, standard error and every file
// the folder holds after the run must be the same bytes.
//
// usage: node tests/web/memfs.js MODULES NATIVE_BIN
'use strict';
const fs = require('fs');
const path = require('path');
const { runProgram } = require('../../web/run.js');
const { nativeRun } = require('./native.js');

const [modules, native] = process.argv.slice(2).map(folder => path.resolve(folder));
const examples = path.join(__dirname, '../../examples');
// Every module instance under Node listens for the process's uncaught errors.
process.setMaxListeners(0);

function read(folder, name) {
    return { [name]: fs.readFileSync(path.join(folder, name)) };
}

// The command lines: what the page runs for each example, the converters'
// other forms, the fuzz corpora, and the errors the page shows.
function cases() {
    const list = [];
    const programs = {}; // every example's machine code, for the checker
    const listings = {}; // and their listings, where the checker reads them
    const add = (name, args, files) => list.push({ name, args, files });
    for (const file of fs.readdirSync(examples).sort()) {
        // examples/class/ is a folder of submissions, for the grader alone.
        if (!fs.statSync(path.join(examples, file)).isFile()) continue;
        const base = file.replace(/\.\w+$/, '');
        const source = read(examples, file);
        if (file.endsWith('.asm')) {
            add('assembler', [file, `${base}.hex`], source);
            add('assembler', ['--where', file, `${base}.hex`], source);
            const hex = nativeRun(native, 'assembler', [file, `${base}.hex`], source).files;
            for (const simulator of ['tavrin', 'tavrin-fwd']) {
                add(simulator, [`${base}.hex`, `${base}.html`], hex);
                add(simulator, ['--explain', '--summary', `${base}.json`, `${base}.hex`, `${base}.html`], hex);
            }
            add('tavrin-fwd', [`${base}.hex`], hex);
            // What the step view asks for.
            const listed = ['--where', '--listing', `${base}.lst`, file, `${base}.hex`];
            add('assembler', listed, source);
            const lst = nativeRun(native, 'assembler', listed, source).files;
            for (const simulator of ['tavrin', 'tavrin-fwd']) {
                const cycles = ['--explain', '--summary', `${base}.json`, '--cycles', `${base}-cycles.json`];
                add(simulator, [...cycles, `${base}.hex`, `${base}.html`], hex);
                add(simulator, [...cycles, '--listing', `${base}.lst`, `${base}.hex`, `${base}.html`], lst);
            }
            listings[`${base}.lst`] = lst[`${base}.lst`];
            programs[`${base}.hex`] = hex[`${base}.hex`];
        } else if (file.endsWith('.tbl')) {
            for (const converter of ['tbl2html', 'tbl2html-cpu']) {
                add(converter, [file, `${base}.html`, '20', '30'], source);
                add(converter, [file, `${base}.html`, '2.5', '0'], source);
                add(converter, [file], source);
                add(converter, [file, '/dev/stdout'], source);
            }
        }
    }
    // The checker on every example table against every example program, in
    // both models: agreeing, differing and trouble alike.
    for (const table of fs.readdirSync(examples).filter(file => file.endsWith('.tbl'))) {
        for (const [hex, bytes] of Object.entries(programs)) {
            const files = { [hex]: bytes, ...read(examples, table) };
            add('tavrin-check', ['--report', 'check.html', hex, table], files);
            add('tavrin-check', ['--forwarding', '--align', 'order', hex, table], files);
            const lst = hex.replace(/\.hex$/, '.lst');
            if (listings[lst])
                add('tavrin-check', ['--listing', lst, '--report', 'check.html', hex, table], { ...files, [lst]: listings[lst] });
        }
    }
    // The fuzz targets' corpora: arbitrary bytes as each program's input,
    // the tables with a grid that lets every line whose time scans through,
    // the checker's against one program.
    const corpora = path.join(__dirname, '../../fuzz/corpus');
    const inputs = { assembler: 'in.asm', tavrin: 'in.hex', 'tavrin-fwd': 'in.hex', tbl2html: 'in.tbl' };
    inputs['tbl2html-cpu'] = inputs.tbl2html;
    for (const [name, input] of Object.entries(inputs)) {
        const folder = path.join(corpora, name);
        const extra = input.endsWith('.tbl') ? ['0', '-inf'] : [];
        for (const file of fs.existsSync(folder) ? fs.readdirSync(folder).sort() : [])
            add(name, [input, 'out', ...extra], { [input]: fs.readFileSync(path.join(folder, file)) });
    }
    const tables = path.join(corpora, 'tavrin-check');
    for (const file of fs.existsSync(tables) ? fs.readdirSync(tables).sort() : []) {
        const files = { 'in.hex': programs['countdown.hex'], 'in.tbl': fs.readFileSync(path.join(tables, file)) };
        add('tavrin-check', ['--report', 'out', 'in.hex', 'in.tbl'], files);
    }
    const broken = read(__dirname, 'broken.asm');
    add('assembler', ['broken.asm', 'broken.hex'], broken);
    add('assembler', ['--where', 'broken.asm', 'broken.hex'], broken);
    add('tavrin', ['missing.hex', 'missing.html'], {});
    // Every program the build made, called without arguments: its usage.
    for (const script of fs.readdirSync(modules).filter(name => name.endsWith('.js')))
        add(script.slice(0, -3), [], {});
    return list;
}

// The differences between two runs, as lines.
function differences(expected, actual) {
    const lines = [];
    if (expected.status !== actual.status)
        lines.push(`status: native ${expected.status}, WebAssembly ${actual.status}`);
    for (const stream of ['stdout', 'stderr']) {
        if (!Buffer.from(actual[stream]).equals(expected[stream]))
            lines.push(`${stream}: native ${JSON.stringify(expected[stream].toString())},` +
                ` WebAssembly ${JSON.stringify(Buffer.from(actual[stream]).toString())}`);
    }
    const names = new Set([...Object.keys(expected.files), ...Object.keys(actual.files)]);
    for (const name of names) {
        const [want, got] = [expected.files[name], actual.files[name]];
        if (want === undefined) lines.push(`${name}: written by WebAssembly only`);
        else if (got === undefined) lines.push(`${name}: written natively only`);
        else if (!Buffer.from(got).equals(want)) lines.push(`${name}: the contents differ`);
    }
    return lines;
}

async function main() {
    let passed = 0;
    let failed = 0;
    for (const { name, args, files } of cases()) {
        const factory = require(path.join(modules, `${name}.js`));
        const actual = await runProgram(factory, name, args, files);
        const found = differences(nativeRun(native, name, args, files), actual);
        if (found.length === 0) {
            passed++;
            continue;
        }
        failed++;
        console.log(`FAIL ${name} ${args.join(' ')}`);
        for (const line of found) console.log(`  ${line}`);
    }
    console.log(`memfs: ${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 ? 0 : 1;
}

main().catch(error => {
    console.error(error);
    process.exitCode = 1;
});
