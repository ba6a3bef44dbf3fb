// The page: an editor and the examples, and buttons that run the programs on
// what is there, exactly as these command lines would in a shell (the
// command is shown with what it wrote). The programs run through run.js.
'use strict';

// The programs the page runs, by the name they have on a command line. Each
// is the script programs/NAME.js, which defines its module's factory under
// the name with every other character than letters, digits and _ made _.
const SIMULATORS = [
    { program: 'tavrin', run: 'plain', label: 'Run', report: base => `${base}.html` },
    {
        program: 'tavrin-fwd',
        run: 'forwarding',
        label: 'Run with forwarding',
        report: base => `${base}-fwd.html`,
    },
];
const CONVERTERS = [
    { program: 'tbl2html', run: 'plain', label: 'tbl2html: every value as text' },
    { program: 'tbl2html-cpu', run: 'cpu', label: 'tbl2html-cpu: stages and states decoded' },
];

const FIRST_EXAMPLE = 'hazard.asm';

const $ = id => document.getElementById(id);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// --- Loading the programs -------------------------------------------------

const loading = {};

// The factory of `name`'s module, its script loaded on first use.
function program(name) {
    if (!loading[name]) {
        loading[name] = new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = `programs/${name}.js`;
            script.onload = () => resolve(window[name.replace(/[^A-Za-z0-9_]/g, '_')]);
            script.onerror = () => {
                delete loading[name];
                reject(new Error(`programs/${name}.js did not load`));
            };
            document.head.appendChild(script);
        });
    }
    return loading[name];
}

// Runs `name` with `args` on `files`.
async function run(name, args, files) {
    let factory;
    try {
        factory = await program(name);
    } catch (error) {
        notice(`${error.message}: open the page in the folder scripts/web.sh builds, or serve that folder (scripts/web.sh serve).`);
        throw error;
    }
    try {
        return await runProgram(factory, name, args, files);
    } catch (error) {
        notice(`${name} stopped: ${error.message}`);
        throw error;
    }
}

function notice(text) {
    $('notice').textContent = text;
    $('notice').hidden = false;
}

// --- Showing results ------------------------------------------------------

// A view shows the runs of one action as a shell would, each command line
// followed by what the program wrote on its streams, and offers the files
// it wrote for download.
function outputView(prefix) {
    return { transcript: $(`${prefix}-output`), downloads: $(`${prefix}-downloads`) };
}

function clearView(view) {
    view.transcript.textContent = '';
    offerDownloads(view, []);
}

function showRun(view, name, args, result) {
    const step = document.createElement('div');
    step.className = result.status === 0 ? 'step' : 'step failed';
    step.dataset.program = name;
    const command = document.createElement('p');
    command.className = 'command';
    command.textContent = [name, ...args].map(shellWord).join(' ');
    const streams = document.createElement('pre');
    streams.textContent = decoder.decode(result.stdout) + decoder.decode(result.stderr);
    step.append(command, streams);
    if (result.status !== 0) {
        const status = document.createElement('p');
        status.className = 'status';
        status.textContent = `exit status ${result.status}`;
        step.appendChild(status);
    }
    view.transcript.appendChild(step);
    return step;
}

// `word` as a shell would need it written.
function shellWord(word) {
    return /^[\w.\/+=:,%@-]+$/.test(word) ? word : `'${word.replace(/'/g, "'\\''")}'`;
}

const downloadUrls = new Map(); // a view's links' object URLs

function offerDownloads(view, files) {
    for (const url of downloadUrls.get(view.downloads) || []) URL.revokeObjectURL(url);
    const urls = [];
    view.downloads.textContent = '';
    for (const [name, bytes] of files) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = name;
        link.textContent = `Download ${name}`;
        urls.push(link.href);
        view.downloads.appendChild(link);
    }
    downloadUrls.set(view.downloads, urls);
}

// --- The editor -----------------------------------------------------------

const source = $('source');

function lineHeight() {
    return parseFloat(getComputedStyle(source).lineHeight);
}

function drawGutter() {
    const lines = source.value.split('\n').length;
    const gutter = $('gutter');
    if (gutter.childElementCount !== lines) {
        gutter.textContent = '';
        for (let n = 1; n <= lines; n++) {
            const number = document.createElement('div');
            number.textContent = n;
            gutter.appendChild(number);
        }
    }
    gutter.scrollTop = source.scrollTop;
    placeHighlight();
}

let highlighted = 0; // the line an error names, 0 for none

function placeHighlight() {
    const band = $('highlight');
    band.hidden = highlighted === 0;
    if (highlighted === 0) return;
    const top = parseFloat(getComputedStyle(source).paddingTop);
    band.style.top = `${top + (highlighted - 1) * lineHeight() - source.scrollTop}px`;
    band.style.height = `${lineHeight()}px`;
}

// Marks `line` (1 and up, 0 for none) in the editor and scrolls it into view.
function highlightLine(line) {
    highlighted = line;
    drawGutter();
    [...$('gutter').children].forEach((number, index) => number.classList.toggle('error', index + 1 === line));
    if (line > 0) {
        const wanted = (line - 1) * lineHeight();
        if (wanted < source.scrollTop || wanted > source.scrollTop + source.clientHeight - 40)
            source.scrollTop = Math.max(0, wanted - source.clientHeight / 3);
        let start = 0;
        for (let n = 1; n < line; n++) start = source.value.indexOf('\n', start) + 1;
        source.setSelectionRange(start, start);
        drawGutter();
    }
}

source.addEventListener('input', () => {
    highlightLine(0);
});
source.addEventListener('scroll', drawGutter);
source.addEventListener('keydown', event => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        simulate(SIMULATORS[event.shiftKey ? 1 : 0]);
    }
});

// --- Assembling and running -----------------------------------------------

const programView = outputView('program');
// The options that ask the assembler for the location lines beneath each
// error (FILE:LINE: and the source line), tried in turn until one is taken:
// an assembler that does not know an option answers with its usage message.
const LOCATION_OPTIONS = ['--where', '--locations'];
let locationOption = 0; // the one to try, LOCATION_OPTIONS.length for none

function sourceName() {
    return $('example').value || 'program.asm';
}

// Assembles the editor's text; resolves to the machine-code file's name and
// bytes, or null after showing the errors.
async function assemble() {
    clearView(programView);
    highlightLine(0);
    const name = sourceName();
    const hex = name.replace(/\.asm$/, '') + '.hex';
    const files = { [name]: encoder.encode(source.value) };
    let args;
    let result;
    for (;;) {
        const option = LOCATION_OPTIONS[locationOption];
        args = [...(option ? [option] : []), name, hex];
        result = await run('assembler', args, files);
        const refused = result.status !== 0 && decoder.decode(result.stderr).includes('error: usage:');
        if (!option || !refused) break;
        locationOption++;
    }
    const step = showRun(programView, 'assembler', args, result);
    // A location line: FILE:LINE: followed by the source line.
    const place = decoder.decode(result.stderr).split('\n')
        .map(line => line.startsWith(`${name}:`) && /^(\d+):/.exec(line.slice(name.length + 1)))
        .find(match => match);
    if (place) highlightLine(Number(place[1]));
    if (result.status !== 0 || !result.files[hex]) return null;
    addNote(step, `${hex}: ${decoder.decode(result.files[hex]).split('\n').length - 1} words`);
    return { name: hex, bytes: result.files[hex] };
}

function addNote(step, text) {
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = text;
    step.appendChild(note);
}

async function assembleOnly() {
    await busy(async () => {
        const hex = await assemble();
        if (!hex) return;
        const words = document.createElement('pre');
        words.className = 'file';
        words.textContent = decoder.decode(hex.bytes);
        programView.transcript.appendChild(words);
        offerDownloads(programView, [[hex.name, hex.bytes]]);
    });
}

async function simulate(simulator) {
    await busy(async () => {
        $('report').srcdoc = '';
        const hex = await assemble();
        if (!hex) return;
        const report = simulator.report(hex.name.replace(/\.hex$/, ''));
        const args = [hex.name, report];
        const result = await run(simulator.program, args, { [hex.name]: hex.bytes });
        showRun(programView, simulator.program, args, result);
        const downloads = [[hex.name, hex.bytes]];
        if (result.files[report]) {
            $('report').srcdoc = decoder.decode(result.files[report]);
            downloads.push([report, result.files[report]]);
        }
        offerDownloads(programView, downloads);
    });
}

// --- Converting a table ---------------------------------------------------

const tableView = outputView('table');
let chosenTable = null; // { name, bytes } from disk, or null for the example

async function convert(converter) {
    await busy(async () => {
        clearView(tableView);
        $('table-report').srcdoc = '';
        const chosen = example($('table-example').value);
        const table = chosenTable || (chosen && { name: chosen.name, bytes: encoder.encode(chosen.text) });
        if (!table) {
            tableView.transcript.textContent = 'Choose a table file or an example first.';
            return;
        }
        const html = table.name.replace(/\.\w*$/, '') + '.html';
        const args = [table.name, html, $('period').value.trim(), $('start').value.trim()];
        const result = await run(converter.program, args, { [table.name]: table.bytes });
        showRun(tableView, converter.program, args, result);
        if (result.files[html]) {
            $('table-report').srcdoc = decoder.decode(result.files[html]);
            offerDownloads(tableView, [[html, result.files[html]]]);
        }
    });
}

function chosenConverter() {
    return CONVERTERS.find(converter => $(`converter-${converter.program}`).checked);
}

// --- Tabs, examples and the page's address --------------------------------

function showTab(tab) {
    for (const other of document.querySelectorAll('[role=tab]')) {
        const selected = other === tab;
        other.setAttribute('aria-selected', selected);
        other.tabIndex = selected ? 0 : -1;
        $(other.getAttribute('aria-controls')).hidden = !selected;
    }
}

for (const tab of document.querySelectorAll('[role=tab]')) {
    tab.addEventListener('click', () => showTab(tab));
    tab.addEventListener('keydown', event => {
        const tabs = [...document.querySelectorAll('[role=tab]')];
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (!step) return;
        const next = tabs[(tabs.indexOf(tab) + step + tabs.length) % tabs.length];
        showTab(next);
        next.focus();
    });
}

function example(file) {
    return EXAMPLES.find(entry => entry.name === file);
}

function loadExample(file) {
    $('example').value = file;
    source.value = example(file).text;
    source.scrollTop = 0;
    highlightLine(0);
}

// Runs `work` after the work asked for before it, the page marked busy
// (body data-state "running", then "ready") and its buttons off meanwhile.
let running = Promise.resolve();
let waiting = 0;
function busy(work) {
    waiting++;
    setBusy(true);
    running = running.then(work).catch(error => console.error(error)).then(() => {
        if (--waiting === 0) setBusy(false);
    });
    return running;
}

function setBusy(on) {
    document.body.dataset.state = on ? 'running' : 'ready';
    for (const button of document.querySelectorAll('button.action')) button.disabled = on;
}

function option(select, file) {
    const entry = document.createElement('option');
    entry.value = file;
    entry.textContent = file;
    select.appendChild(entry);
}

function start() {
    for (const entry of EXAMPLES) option($(entry.name.endsWith('.tbl') ? 'table-example' : 'example'), entry.name);
    $('assemble').classList.add('action');
    $('assemble').addEventListener('click', assembleOnly);
    for (const simulator of SIMULATORS) {
        const button = document.createElement('button');
        button.type = 'button';
        button.id = `run-${simulator.run}`;
        button.className = 'action';
        button.textContent = simulator.label;
        button.addEventListener('click', () => simulate(simulator));
        $('run-buttons').appendChild(button);
    }
    for (const [index, converter] of CONVERTERS.entries()) {
        const label = document.createElement('label');
        const radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = 'converter';
        radio.id = `converter-${converter.program}`;
        radio.checked = index === 0;
        label.append(radio, ` ${converter.label}`);
        $('converters').appendChild(label);
    }
    $('convert').classList.add('action');
    $('convert').addEventListener('click', () => convert(chosenConverter()));
    $('example').addEventListener('change', () => {
        loadExample($('example').value);
        // The address names the example, for a link to it (not from disk,
        // where the browser may refuse to change it).
        const address = `?example=${$('example').value.replace(/\.asm$/, '')}`;
        if (location.protocol !== 'file:') history.replaceState(null, '', address);
    });
    $('table-example').addEventListener('change', () => {
        chosenTable = null;
        $('table-file').value = '';
    });
    // A table from disk stands in place of the examples (shown as "-") until
    // an example is chosen again.
    const fromDisk = document.createElement('option');
    fromDisk.value = '';
    fromDisk.textContent = '-';
    $('table-example').appendChild(fromDisk);
    $('table-file').addEventListener('change', async () => {
        const file = $('table-file').files[0];
        chosenTable = file ? { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) } : null;
        if (chosenTable) $('table-example').value = '';
    });

    // ?example=NAME&run=plain|forwarding (a table: run=plain|cpu) opens the
    // page with that example loaded, and run.
    const query = new URLSearchParams(location.search);
    const wanted = query.get('example');
    // NAME is a file of examples/, or its name without .asm or .tbl (the
    // program first: cpu-run is cpu-run.asm, cpu-run.tbl its table).
    const named = wanted && (example(wanted) || example(`${wanted}.asm`) || example(`${wanted}.tbl`));
    const asm = named && named.name.endsWith('.asm') ? named : null;
    const tbl = named && named.name.endsWith('.tbl') ? named : null;
    // The first visit opens the smallest hazard, ready for its first run.
    const first = example(FIRST_EXAMPLE) ? FIRST_EXAMPLE : $('example').options[0].value;
    loadExample(asm ? asm.name : first);
    if (wanted && !named) notice(`There is no example named ${wanted}.`);
    document.body.dataset.state = 'ready';
    if (asm) {
        const simulator = SIMULATORS.find(entry => entry.run === query.get('run'));
        if (simulator) simulate(simulator);
    } else if (tbl) {
        showTab($('tab-table'));
        $('table-example').value = tbl.name;
        const converter = CONVERTERS.find(entry => entry.run === query.get('run'));
        if (converter) {
            $(`converter-${converter.program}`).checked = true;
            convert(converter);
        }
    }
}

start();
// The programs of the first tab load while the student reads the example,
// so that the first run waits for nothing (a failure shows when one runs).
window.addEventListener('load', () => {
    for (const name of ['assembler', ...SIMULATORS.map(simulator => simulator.program)])
        program(name).catch(() => {});
});
