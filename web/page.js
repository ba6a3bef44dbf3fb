// The page: an editor and the examples, and buttons that run the programs on
// what is there, exactly as these command lines would in a shell (the
// command is shown with what it wrote). The programs run through run.js.
'use strict';

// The programs the page runs, by the name they have on a command line. Each
// is the script programs/NAME.js, which defines its module's factory under
// the name with every other character than letters, digits and _ made _.
// A simulator's files are named after the machine code, with its suffix.
const SIMULATORS = [
    { program: 'tavrin', run: 'plain', label: 'Run', suffix: '' },
    { program: 'tavrin-fwd', run: 'forwarding', label: 'Run with forwarding', suffix: '-fwd' },
];
const CONVERTERS = [
    { program: 'tbl2html', run: 'plain', label: 'tbl2html: every value as text' },
    { program: 'tbl2html-cpu', run: 'cpu', label: 'tbl2html-cpu: stages and states decoded' },
];

// CHECKS (examples.js, from examples/checks.tsv): the example tables, each
// with the example program it is a run of and the options that check it
// (examples/README.md says what each shows).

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

// '--' before a file chosen from disk whose name begins with '-', so that the
// program takes it as a file, as a shell user would write it.
const endOfOptions = name => (name.startsWith('-') ? ['--'] : []);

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

function sourceName() {
    return $('example').value || 'program.asm';
}

// The editor's program, as the assembler is given it.
function editorProgram() {
    return { name: sourceName(), text: source.value, editor: true };
}

// Assembles `program` ({ name, text, editor }) into `view`, asking for the
// location lines beneath each error (FILE:LINE: and the source line), whose
// line is marked when the program is the editor's. Resolves to the
// machine-code file's name and bytes, or null after showing the errors.
async function assemble(view, program) {
    clearView(view);
    if (program.editor) highlightLine(0);
    const { name } = program;
    const hex = name.replace(/\.asm$/, '') + '.hex';
    const args = ['--where', name, hex];
    const result = await run('assembler', args, { [name]: encoder.encode(program.text) });
    const step = showRun(view, 'assembler', args, result);
    const place = decoder.decode(result.stderr).split('\n')
        .map(line => line.startsWith(`${name}:`) && /^(\d+):/.exec(line.slice(name.length + 1)))
        .find(match => match);
    if (place && program.editor) highlightLine(Number(place[1]));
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
        const hex = await assemble(programView, editorProgram());
        if (!hex) return;
        const words = document.createElement('pre');
        words.className = 'file';
        words.textContent = decoder.decode(hex.bytes);
        programView.transcript.appendChild(words);
        offerDownloads(programView, [[hex.name, hex.bytes]]);
    });
}

// With "Explain red cells" on, the simulator also appends the explanation
// to its report and writes the run's summary for scripts.
async function simulate(simulator) {
    await busy(async () => {
        $('report').srcdoc = '';
        const hex = await assemble(programView, editorProgram());
        if (!hex) return;
        const base = hex.name.replace(/\.hex$/, '') + simulator.suffix;
        const [report, summary] = [`${base}.html`, `${base}.json`];
        const args = [...($('explain').checked ? ['--explain', '--summary', summary] : []), hex.name, report];
        const result = await run(simulator.program, args, { [hex.name]: hex.bytes });
        showRun(programView, simulator.program, args, result);
        if (result.files[report]) $('report').srcdoc = decoder.decode(result.files[report]);
        offerDownloads(programView, [[hex.name, hex.bytes], ...written(result, [report, summary])]);
    });
}

// The files of `names` that a run wrote, as downloads.
function written(result, names) {
    return names.filter(name => result.files[name]).map(name => [name, result.files[name]]);
}

// --- Converting a table ---------------------------------------------------

const tableView = outputView('table');

// A table file chosen from disk (`fileInput`) or among the examples
// (`select`): a file from disk stands in place of the examples (shown as "-")
// until an example is chosen again, when `onExample` is called with its name.
// Returns the function that gives the chosen table's { name, bytes }, or null.
function tablePicker(fileInput, select, onExample = () => {}) {
    let fromDisk = null;
    for (const entry of EXAMPLES) if (entry.name.endsWith('.tbl')) option(select, entry.name);
    option(select, '', '-');
    select.addEventListener('change', () => {
        fromDisk = null;
        fileInput.value = '';
        onExample(select.value);
    });
    fileInput.addEventListener('change', async () => {
        const file = fileInput.files[0];
        fromDisk = file ? { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) } : null;
        if (fromDisk) select.value = '';
    });
    return () => {
        const chosen = example(select.value);
        return fromDisk || (chosen && { name: chosen.name, bytes: encoder.encode(chosen.text) });
    };
}

// Clears `view` and its report's `frame` for a run on a table; gives the
// table `chosen` gives (a picker's), or null after asking for one.
function startTableRun(view, frame, chosen) {
    clearView(view);
    frame.srcdoc = '';
    const table = chosen();
    if (!table) view.transcript.textContent = 'Choose a table file or an example first.';
    return table;
}

let tableChosen; // set by start(), with the picker

async function convert(converter) {
    await busy(async () => {
        const table = startTableRun(tableView, $('table-report'), tableChosen);
        if (!table) return;
        const html = table.name.replace(/\.\w*$/, '') + '.html';
        const args = [...endOfOptions(table.name), table.name, html, $('period').value.trim(), $('start').value.trim()];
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

// --- Checking the hardware's table against the model ----------------------

const checkView = outputView('check');
let checkChosen; // set by start(), with the picker

// The example table `name`'s program and options, set in the controls.
function pairCheck(name) {
    const pair = CHECKS[name];
    if (!pair) return;
    $('check-program').value = pair.program;
    $('check-forwarding').checked = pair.forwarding;
    $('check-align').value = pair.align;
}

// Assembles the chosen program (the editor's, or an example), then runs the
// checker on its machine code and the table; the options left empty are the
// checker's defaults, and so are not written.
async function check() {
    await busy(async () => {
        const table = startTableRun(checkView, $('check-report'), checkChosen);
        if (!table) return;
        const chosen = example($('check-program').value);
        const hex = await assemble(checkView, chosen || editorProgram());
        if (!hex) return;
        const args = $('check-forwarding').checked ? ['--forwarding'] : [];
        for (const name of ['align', 'period', 'start']) {
            const value = $(`check-${name}`).value.trim();
            if (value) args.push(`--${name}`, value);
        }
        const report = 'check.html';
        // A name beginning with "-" would be read as an option.
        args.push('--report', report, ...endOfOptions(table.name), hex.name, table.name);
        const result = await run('tavrin-check', args, { [hex.name]: hex.bytes, [table.name]: table.bytes });
        showRun(checkView, 'tavrin-check', args, result);
        if (result.files[report]) $('check-report').srcdoc = decoder.decode(result.files[report]);
        offerDownloads(checkView, written(result, [report]));
    });
}

// --- The reports' frames -------------------------------------------------

// A report's links to its own parts (the explanation's `cycle K`, the
// checker's first difference) are fragments, which a srcdoc resolves against
// the page's address, as it has none of its own: followed, they would load
// the page into the frame. They scroll the frame to their target instead.
function keepLinksInFrame(frame) {
    frame.addEventListener('load', () => {
        const report = frame.contentDocument;
        report.addEventListener('click', event => {
            const link = event.target.closest && event.target.closest('a[href^="#"]');
            if (!link) return;
            event.preventDefault();
            const target = report.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
            if (target) target.scrollIntoView();
        });
    });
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

function option(select, value, text = value) {
    const entry = document.createElement('option');
    entry.value = value;
    entry.textContent = text;
    select.appendChild(entry);
}

function start() {
    for (const frame of document.querySelectorAll('iframe')) keepLinksInFrame(frame);
    option($('check-program'), '', "the editor's");
    for (const entry of EXAMPLES.filter(entry => entry.name.endsWith('.asm'))) {
        option($('example'), entry.name);
        option($('check-program'), entry.name);
    }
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
    tableChosen = tablePicker($('table-file'), $('table-example'));
    checkChosen = tablePicker($('check-file'), $('check-example'), pairCheck);
    pairCheck($('check-example').value);
    $('check').classList.add('action');
    $('check').addEventListener('click', check);

    // ?example=NAME&run=plain|forwarding (a table: run=plain|cpu, or
    // run=check against its program) opens the page with that example
    // loaded, and run; &explain=1 (or 0) turns "Explain red cells" on (off).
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
    // A link that runs an example opens the report it always has: without
    // the explanation, unless it asks for it.
    if (query.has('explain') || (asm && query.has('run'))) $('explain').checked = query.get('explain') === '1';
    if (asm) {
        const simulator = SIMULATORS.find(entry => entry.run === query.get('run'));
        if (simulator) simulate(simulator);
    } else if (tbl && query.get('run') === 'check') {
        showTab($('tab-check'));
        $('check-example').value = tbl.name;
        pairCheck(tbl.name);
        check();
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
