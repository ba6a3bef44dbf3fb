// The buttons' work: the programs run on what the page holds, exactly as
// these command lines would in a shell (the command is shown with what it
// wrote, the files it wrote offered for download). They run through run.js.

import { $, decoder, encoder, state } from './state.js';
import { example, highlightLine, markWarnings, source, unchangedExample } from './editor.js';
import { NAME_FORM } from './store.js';
import { showReport, showView } from './frames.js';

// The programs the page runs, by the name they have on a command line. Each
// is the script programs/NAME.js, which defines its module's factory under
// the name with every other character than letters, digits and _ made _.
// A simulator's files are named after the machine code, with its suffix.
export const SIMULATORS = [
    { program: 'tavrin', run: 'plain', label: 'Run', suffix: '' },
    { program: 'tavrin-fwd', run: 'forwarding', label: 'Run with forwarding', suffix: '-fwd' },
];

export const CONVERTERS = [
    { program: 'tbl2html', run: 'plain', label: 'tbl2html: every value as text' },
    { program: 'tbl2html-cpu', run: 'cpu', label: 'tbl2html-cpu: stages and states decoded' },
];

// The factory of `name`'s module, its script loaded on first use.
export function program(name) {
    if (!state.loading[name]) {
        state.loading[name] = new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = `programs/${name}.js`;
            script.onload = () => resolve(window[name.replace(/[^A-Za-z0-9_]/g, '_')]);
            script.onerror = () => {
                delete state.loading[name];
                reject(new Error(`programs/${name}.js did not load`));
            };
            document.head.appendChild(script);
        });
    }
    return state.loading[name];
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

export function notice(text) {
    $('notice').textContent = text;
    $('notice').hidden = false;
}

function clearNotice() {
    $('notice').textContent = '';
    $('notice').hidden = true;
}

// A view shows the runs of one action as a shell would, each command line
// followed by what the program wrote on its streams, offers the files it
// wrote for download, and shows the report in its frame.
// `inputs` counts the changes of what the view's runs are given, so that a
// result that arrives for an input changed since is dropped.
export function outputView(prefix, frame) {
    return {
        transcript: $(`${prefix}-output`),
        downloads: $(`${prefix}-downloads`),
        frame: $(frame),
        guide: $(`${prefix}-guide`),
        step: prefix === 'program' ? $('step') : null,
        inputs: 0,
    };
}

// Whether the input `view`'s run was given (as counted by `asked`) changed
// while it ran; if so, says that its result is dropped.
function changedSince(view, asked) {
    if (view.inputs === asked) return false;
    clearView(view);
    view.transcript.textContent = 'The input changed while it ran: its result is dropped. Run again.';
    return true;
}

// Empties `view` for a new run: nothing of a run before stays beside it.
function clearView(view) {
    view.transcript.textContent = '';
    offerDownloads(view, []);
    view.frame.srcdoc = '';
    view.frame.hidden = true;
    if (view.guide) view.guide.hidden = true;
    if (view.step) {
        state.step.clear();
        $('views').hidden = true;
        showView('report');
    }
    for (const element of [view.transcript.parentElement, view.frame, view.step]) if (element) delete element.dataset.stale;
}

// Marks what `view` shows as out of date, after a change of what its run
// was given, until the next run empties it.
export function markStale(view) {
    view.inputs++;
    // The editor's lines may have moved: its marks of the run would mislead,
    // and are drawn no more until the next run.
    if (view.step) state.step.markStale();
    if (!view.transcript.hasChildNodes() && !view.frame.srcdoc) return;
    for (const element of [view.transcript.parentElement, view.frame, view.step]) if (element) element.dataset.stale = 'true';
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

function offerDownloads(view, files) {
    for (const url of state.downloadUrls.get(view.downloads) || []) URL.revokeObjectURL(url);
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
    state.downloadUrls.set(view.downloads, urls);
}

// The editor's program changed: what was run on it is out of date.
export function editorChanged() {
    markStale(state.views.program);
    if ($('check-program').value === '') markStale(state.views.check);
}

// The name the editor's program runs under, or null (with the reason shown
// in `view`) when the student's name for it is not a file name.
function sourceName(view) {
    const shown = unchangedExample();
    if (shown) return shown.name;
    const typed = $('program-name').value.trim();
    if (typed === state.ownName && NAME_FORM.test(typed)) return state.ownName;
    if (NAME_FORM.test(typed)) {
        view.transcript.textContent = `"${typed}" is the name of another kept program: give this one a name of its own.`;
        return null;
    }
    view.transcript.textContent = `"${$('program-name').value}" cannot name the program: a name is letters, digits, '.', '_' and '-', not beginning with '.' or '-'.`;
    return null;
}

// The editor's program, as the assembler is given it, or null.
function editorProgram(view) {
    const name = sourceName(view);
    return name && { name, text: source.value, editor: true };
}

// Assembles `program` ({ name, text, editor }) into `view`, asking for the
// location lines beneath each error (FILE:LINE: and the source line), whose
// line is marked when the program is the editor's. Resolves to the
// machine-code file's name and bytes, and the count of `view`'s inputs it
// was asked for (see changedSince), or null after showing the errors.
async function assemble(view, program, listing = false) {
    clearView(view);
    const asked = view.inputs;
    if (!program) {
        sourceName(view); // says why there is none
        return null;
    }
    if (program.editor) highlightLine(0);
    const { name } = program;
    const hex = name.replace(/\.asm$/, '') + '.hex';
    const lst = name.replace(/\.asm$/, '') + '.lst';
    const args = ['--where', ...(listing ? ['--listing', lst] : []), name, hex];
    const result = await run('assembler', args, { [name]: encoder.encode(program.text) });
    if (changedSince(view, asked)) return null;
    const step = showRun(view, 'assembler', args, result);
    // The location lines name an error's line, or after a run that
    // assembled, the lines it warns about.
    const places = decoder.decode(result.stderr).split('\n')
        .map(line => line.startsWith(`${name}:`) && /^(\d+):/.exec(line.slice(name.length + 1)))
        .filter(match => match).map(match => Number(match[1]));
    if (places.length > 0 && program.editor) {
        if (result.status !== 0) highlightLine(places[0]);
        else markWarnings(places);
    }
    if (result.status !== 0 || !result.files[hex]) return null;
    const words = decoder.decode(result.files[hex]).split('\n').length - 1;
    addNote(step, `${hex}: ${words} ${words === 1 ? 'word' : 'words'}`);
    return { name: hex, bytes: result.files[hex], listing: listing && result.files[lst] ? [lst, result.files[lst]] : null, asked };
}

function addNote(step, text) {
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = text;
    step.appendChild(note);
}

export async function assembleOnly() {
    await busy(async () => {
        const hex = await assemble(state.views.program, editorProgram(state.views.program));
        if (!hex) return;
        const words = document.createElement('pre');
        words.className = 'file';
        words.textContent = decoder.decode(hex.bytes);
        state.views.program.transcript.appendChild(words);
        offerDownloads(state.views.program, [[hex.name, hex.bytes]]);
    });
}

// With "Explain red cells" on, the simulator also appends the explanation
// to its report and writes the run's summary for scripts.
// The simulator also writes the run cycle by cycle (--cycles), which the
// step view follows on the source lines of the assembler's listing, and as
// a value change dump (--vcd), to open in a waveform viewer.
export async function simulate(simulator) {
    // The simulator's script loads while the assembler runs.
    program(simulator.program).catch(() => {});
    await busy(async () => {
        const ran = source.value; // the lines the step view names
        const hex = await assemble(state.views.program, editorProgram(state.views.program), true);
        if (!hex) return;
        const base = hex.name.replace(/\.hex$/, '') + simulator.suffix;
        const [report, summary, cycles, wave] = [`${base}.html`, `${base}.json`, `${base}-cycles.json`, `${base}.vcd`];
        const args = [
            ...($('explain').checked ? ['--explain', '--summary', summary] : []),
            '--cycles', cycles, '--vcd', wave, '--listing', hex.listing[0],
            hex.name, report,
        ];
        const inputs = { [hex.name]: hex.bytes, [hex.listing[0]]: hex.listing[1] };
        const result = await run(simulator.program, args, inputs);
        if (changedSince(state.views.program, hex.asked)) return;
        showRun(state.views.program, simulator.program, args, result);
        if (result.files[report]) showReport(state.views.program, result.files[report]);
        offerDownloads(state.views.program, [[hex.name, hex.bytes], hex.listing,
            ...written(result, [report, summary, cycles, wave])]);
        if (result.files[cycles]) {
            // No summary (the explanation off): no causes to lead to.
            const causes = result.files[summary] ? JSON.parse(decoder.decode(result.files[summary])).causes || [] : null;
            state.step.load(JSON.parse(decoder.decode(result.files[cycles])), ran, causes);
            $('views').hidden = false;
            if (!$('step').hidden) state.step.redraw();
            else state.step.hideMarks();
        }
    });
}

// The files of `names` that a run wrote, as downloads.
function written(result, names) {
    return names.filter(name => result.files[name]).map(name => [name, result.files[name]]);
}

// Runs `work` after the work asked for before it, the page marked busy
// (body data-state "running", then "ready") and its buttons off meanwhile.
function busy(work) {
    state.waiting++;
    setBusy(true);
    clearNotice(); // what it said was about an earlier action
    state.running = state.running.then(work).catch(error => console.error(error)).then(() => {
        if (--state.waiting === 0) setBusy(false);
    });
    return state.running;
}

// A button turned off loses the focus: the one that had it gets it back,
// so that a keyboard user stays on Run.
function setBusy(on) {
    document.body.dataset.state = on ? 'running' : 'ready';
    if (on && document.activeElement && document.activeElement.matches('button.action')) state.focusedBefore = document.activeElement;
    for (const button of document.querySelectorAll('button.action')) button.disabled = on;
    if (!on && state.focusedBefore) {
        if (document.activeElement === document.body || document.activeElement === null) state.focusedBefore.focus();
        state.focusedBefore = null;
    }
}

export function option(select, value, text = value) {
    const entry = document.createElement('option');
    entry.value = value;
    entry.textContent = text;
    select.appendChild(entry);
}

// A table file chosen from disk (`fileInput`, its name shown in `nameShown`)
// or among the examples (`select`): a file from disk stands in place of the
// examples (shown as "-") until an example is chosen again, when `onExample`
// is called with its name. A file is read at every run, never kept: the
// picker is emptied once it has given its file, so that choosing the same
// file again after an edit is a change the page sees. `onChange` is called
// on every choice, `onDisk` on a file from disk. Returns the function that resolves to the chosen table's
// { name, bytes }, { trouble } when the file cannot be read, or null.
export function tablePicker(fileInput, nameShown, select, onChange, onExample = () => {}, onDisk = () => {}) {
    let fromDisk = null; // a File
    for (const entry of EXAMPLES) if (entry.name.endsWith('.tbl')) option(select, entry.name);
    option(select, '', '-');
    select.addEventListener('change', () => {
        fromDisk = null;
        nameShown.textContent = '';
        onExample(select.value);
        onChange();
    });
    fileInput.addEventListener('change', () => {
        const file = fileInput.files[0];
        if (!file) return;
        fromDisk = file;
        fileInput.value = '';
        nameShown.textContent = file.name;
        select.value = '';
        onDisk();
        onChange();
    });
    return async () => {
        if (fromDisk) {
            try {
                return { name: fromDisk.name, bytes: new Uint8Array(await fromDisk.arrayBuffer()) };
            } catch (error) {
                // The browser refuses a file changed on disk since it was chosen.
                return { trouble: `${fromDisk.name} cannot be read as it was chosen (changed or moved since?): choose it again.` };
            }
        }
        const chosen = example(select.value);
        return chosen && { name: chosen.name, bytes: encoder.encode(chosen.text) };
    };
}

// Clears `view` for a run on a table; resolves to the table `chosen` gives
// (a picker's), or null after saying why there is none.
async function startTableRun(view, chosen) {
    clearView(view);
    const table = await chosen();
    if (!table || table.trouble) {
        view.transcript.textContent = table ? table.trouble : 'Choose a table file or an example first.';
        return null;
    }
    return table;
}

export async function convert(converter) {
    await busy(async () => {
        const asked = state.views.table.inputs;
        const table = await startTableRun(state.views.table, state.tableChosen);
        if (!table) return;
        const html = table.name.replace(/\.\w*$/, '') + '.html';
        const args = [...endOfOptions(table.name), table.name, html, $('period').value.trim(), $('start').value.trim()];
        const result = await run(converter.program, args, { [table.name]: table.bytes });
        if (changedSince(state.views.table, asked)) return;
        showRun(state.views.table, converter.program, args, result);
        if (result.files[html]) {
            showReport(state.views.table, result.files[html]);
            offerDownloads(state.views.table, [[html, result.files[html]]]);
        }
    });
}

export function chosenConverter() {
    return CONVERTERS.find(converter => $(`converter-${converter.program}`).checked);
}

// CHECKS (examples.js, from examples/checks.tsv): the example tables, each
// with the example program it is a run of and the options that check it
// (examples/README.md says what each shows).
//
// The example table `name`'s program and options, set in the controls; a
// table from disk (no `name`) is a run of the editor's program, checked with
// the checker's defaults until the student chooses otherwise.
export function pairCheck(name) {
    const pair = CHECKS[name] || (name ? null : { program: '', forwarding: false, align: '' });
    if (!pair) return;
    $('check-program').value = pair.program;
    $('check-forwarding').checked = pair.forwarding;
    $('check-align').value = pair.align;
    describeCheck();
}

// Says which table the check reads, and which program, built how, it is
// checked against, as the controls stand.
export function describeCheck() {
    const table = $('check-file-name').textContent || $('check-example').value;
    const chosen = $('check-program').value;
    const editor = unchangedExample() ? unchangedExample().name : $('program-name').value.trim();
    const against = chosen ? `the example ${chosen}` : `the editor's program, ${editor}`;
    const how = $('check-forwarding').checked ? 'with forwarding' : 'without forwarding';
    $('check-against').textContent = table
        ? `Checks ${table}${$('check-file-name').textContent ? ' (from disk)' : ''} against ${against}, run on the pipeline model ${how}.`
        : `Choose a table: it is checked against ${against}, run on the pipeline model ${how}.`;
}

// Assembles the chosen program (the editor's, or an example), then runs the
// checker on its machine code and the table; the options left empty are the
// checker's defaults, and so are not written.
export async function check() {
    program('tavrin-check').catch(() => {});
    await busy(async () => {
        const table = await startTableRun(state.views.check, state.checkChosen);
        if (!table) return;
        const chosen = example($('check-program').value);
        const hex = await assemble(state.views.check, chosen || editorProgram(state.views.check), true);
        if (!hex) return;
        const args = $('check-forwarding').checked ? ['--forwarding'] : [];
        for (const name of ['align', 'period', 'start']) {
            const value = $(`check-${name}`).value.trim();
            if (value) args.push(`--${name}`, value);
        }
        const report = hex.name.replace(/\.hex$/, '') + '-check.html';
        // A name beginning with "-" would be read as an option.
        args.push('--listing', hex.listing[0]);
        args.push('--report', report, ...endOfOptions(table.name), hex.name, table.name);
        const inputs = { [hex.name]: hex.bytes, [table.name]: table.bytes, [hex.listing[0]]: hex.listing[1] };
        const result = await run('tavrin-check', args, inputs);
        if (changedSince(state.views.check, hex.asked)) return;
        showRun(state.views.check, 'tavrin-check', args, result);
        if (result.files[report]) showReport(state.views.check, result.files[report]);
        offerDownloads(state.views.check, written(result, [report]));
    });
}
