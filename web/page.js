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

function clearNotice() {
    $('notice').textContent = '';
    $('notice').hidden = true;
}

// --- Showing results ------------------------------------------------------

// A view shows the runs of one action as a shell would, each command line
// followed by what the program wrote on its streams, offers the files it
// wrote for download, and shows the report in its frame.
// `inputs` counts the changes of what the view's runs are given, so that a
// result that arrives for an input changed since is dropped.
function outputView(prefix, frame) {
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
        step.clear();
        $('views').hidden = true;
        showView('report');
    }
    for (const element of [view.transcript.parentElement, view.frame, view.step]) if (element) delete element.dataset.stale;
}

// Shows the report `bytes` in `view`'s frame.
function showReport(view, bytes) {
    view.frame.srcdoc = decoder.decode(bytes);
    view.frame.hidden = false;
}

// Marks what `view` shows as out of date, after a change of what its run
// was given, until the next run empties it.
function markStale(view) {
    view.inputs++;
    // The editor's lines may have moved: its marks of the run would mislead,
    // and are drawn no more until the next run.
    if (view.step) step.markStale();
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

// The editor wraps long lines, so a line's place is measured: `#measure`
// lays the text out as the textarea does (same font, width and wrapping),
// one element per line. The gutter's numbers and the marks on lines (the
// line an error names, the step view's stages) stand at those places.
const source = $('source');
let places = []; // per line, 1 first at index 0: { top, height } in the text
let measuredWidth = 0; // the textarea's width they were measured at

function measureLines() {
    const measure = $('measure');
    measuredWidth = source.clientWidth; // less a scroll bar, when it has one
    measure.style.width = `${measuredWidth}px`;
    const lines = source.value.split('\n');
    while (measure.childElementCount > lines.length) measure.lastChild.remove();
    while (measure.childElementCount < lines.length) measure.appendChild(document.createElement('div'));
    lines.forEach((line, index) => {
        const box = measure.children[index];
        // An empty line still takes a line's height.
        if (box.textContent !== line + '\u200b') box.textContent = line + '\u200b';
    });
    // In fractions of a pixel, so that a long text does not drift.
    const origin = measure.getBoundingClientRect().top;
    places = [...measure.children].map(box => {
        const { top, height } = box.getBoundingClientRect();
        return { top: top - origin, height };
    });
}

function drawGutter() {
    measureLines();
    const gutter = $('gutter');
    while (gutter.childElementCount > places.length) gutter.lastChild.remove();
    while (gutter.childElementCount < places.length) {
        const number = document.createElement('div');
        number.textContent = gutter.childElementCount + 1;
        gutter.appendChild(number);
    }
    places.forEach((place, index) => (gutter.children[index].style.height = `${place.height}px`));
    placeMarks();
}

// The marks follow the text as it scrolls; a line with several marks (the
// two words of a movi in two stages) shares its width among them.
function placeMarks() {
    // A scroll bar that came or went changes where the lines wrap.
    if (source.clientWidth !== measuredWidth) {
        drawGutter();
        return;
    }
    $('gutter').scrollTop = source.scrollTop;
    $('marks').style.width = `${measuredWidth}px`;
    const marks = [...$('marks').children];
    const byLine = new Map();
    for (const mark of marks) byLine.set(mark.dataset.at, [...(byLine.get(mark.dataset.at) || []), mark]);
    for (const [line, shared] of byLine) {
        const place = places[line - 1] || { top: -1000, height: 0 };
        shared.forEach((mark, index) => {
            mark.style.top = `${place.top - source.scrollTop}px`;
            mark.style.height = `${place.height}px`;
            mark.style.left = `${(100 * index) / shared.length}%`;
            mark.style.width = `${100 / shared.length}%`;
        });
    }
}

// Puts marks on lines: `wanted` is a list of { line, kind, label, attributes },
// kind being the mark's class. Replaces the marks of the same kinds.
function markLines(kinds, wanted) {
    const layer = $('marks');
    for (const mark of [...layer.children]) if (kinds.includes(mark.dataset.kind)) mark.remove();
    for (const { line, kind, label = '', attributes = {} } of wanted) {
        const mark = document.createElement('div');
        mark.className = `mark ${kind}`;
        mark.dataset.kind = kind;
        mark.dataset.at = line;
        for (const [name, value] of Object.entries(attributes)) mark.setAttribute(name, value);
        mark.textContent = label;
        layer.appendChild(mark);
    }
    placeMarks();
}

// Scrolls the editor so that as many of `lines` as fit are in view, the
// first ones first; where they are already, it stays.
function keepInView(lines) {
    const shown = lines.map(line => places[line - 1]).filter(place => place);
    let fit = 0;
    let [top, bottom] = [Infinity, -Infinity];
    const room = source.clientHeight - 20;
    for (const place of shown) {
        const [above, below] = [Math.min(top, place.top), Math.max(bottom, place.top + place.height)];
        if (fit > 0 && below - above > room) break;
        [top, bottom, fit] = [above, below, fit + 1];
    }
    if (fit === 0 || (top >= source.scrollTop && bottom <= source.scrollTop + room)) return;
    source.scrollTop = Math.max(0, top - Math.max(0, room - (bottom - top)) / 2);
    placeMarks();
}

// Scrolls the editor so that `line` is in view.
function scrollToLine(line) {
    const place = places[line - 1];
    if (!place) return;
    if (place.top < source.scrollTop || place.top + place.height > source.scrollTop + source.clientHeight - 20)
        source.scrollTop = Math.max(0, place.top - source.clientHeight / 3);
}

// Marks the lines an assembler's warnings name.
function markWarnings(lines) {
    [...$('gutter').children].forEach((number, index) => number.classList.toggle('warning', lines.includes(index + 1)));
    markLines(['warning'], lines.map(line => ({ line, kind: 'warning' })));
}

// Marks `line` (1 and up, 0 for none) as the one an error names, and
// scrolls it into view with the cursor at its start.
function highlightLine(line) {
    drawGutter();
    [...$('gutter').children].forEach((number, index) => {
        number.classList.toggle('error', index + 1 === line);
        number.classList.remove('warning');
    });
    markLines(['error', 'warning', 'pointed'], line > 0 ? [{ line, kind: 'error' }] : []);
    if (line > 0) {
        scrollToLine(line);
        let start = 0;
        for (let n = 1; n < line; n++) start = source.value.indexOf('\n', start) + 1;
        source.setSelectionRange(start, start);
        placeMarks();
    }
}

// The editor's program changed: what was run on it is out of date.
function editorChanged() {
    markStale(programView);
    if ($('check-program').value === '') markStale(checkView);
}

source.addEventListener('input', () => {
    highlightLine(0);
    editorChanged();
    keepEditor();
});
source.addEventListener('scroll', placeMarks);
window.addEventListener('resize', drawGutter);
source.addEventListener('keydown', event => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        simulate(SIMULATORS[event.shiftKey ? 1 : 0]);
    }
});

// --- Assembling and running -----------------------------------------------

const programView = outputView('program', 'report');

// --- The student's programs ------------------------------------------------

// The editor holds an example as it is, named after it, or the student's own
// program, named in #program-name. The student's programs are kept in the
// browser's local storage under their names as they are typed, until the
// student deletes them: no rename, new program, example or other tab
// replaces one.
const STORE = 'tavrin-page:programs';
// Another tab's news for this one: { from, to }, its edit of the program
// `from` kept as `to`, since this tab had changed `from` meanwhile.
const FORKED = 'tavrin-page:forked';
// This tab's own: the program it holds, and the address it was opened at,
// so that a reload brings back an example once edited, and not the example.
const SESSION = 'tavrin-page:tab';
const NAME_FORM = /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/;

// { programs: { NAME: text }, order: [NAME, the latest last], edited: { NAME: ms } }
function stored() {
    try {
        const kept = JSON.parse(localStorage.getItem(STORE));
        if (kept && typeof kept.programs === 'object' && Array.isArray(kept.order))
            return { edited: {}, ...kept };
    } catch (error) {
        // Storage off (or unreadable): nothing kept.
    }
    return { programs: {}, order: [], edited: {} };
}

function store(kept) {
    try {
        localStorage.setItem(STORE, JSON.stringify(kept));
    } catch (error) {
        // Storage off or full: the page works on, keeping nothing.
    }
}

function keepProgram(name, text, replacing = name) {
    const kept = stored();
    const edited = replacing !== name ? kept.edited[replacing] : Date.now();
    delete kept.programs[replacing];
    delete kept.edited[replacing];
    kept.programs[name] = text;
    kept.edited[name] = edited || Date.now();
    kept.order = [...kept.order.filter(other => other !== name && other !== replacing), name];
    store(kept);
    showKept();
}

function forgetProgram(name) {
    const kept = stored();
    delete kept.programs[name];
    delete kept.edited[name];
    kept.order = kept.order.filter(other => other !== name);
    store(kept);
    showKept();
}

// The latest kept program, as { name, text }, or null.
function latestKept() {
    const kept = stored();
    const name = kept.order.filter(other => other in kept.programs).pop();
    return name ? { name, text: kept.programs[name] } : null;
}

// `wanted`, or where a kept program has it, its first free variant:
// program.asm, then program-2.asm and on.
function freeName(wanted = 'program.asm') {
    const { programs } = stored();
    const [, stem, suffix] = /^(.*?)((?:\.[^.]*)?)$/.exec(wanted);
    let name = wanted;
    for (let n = 2; name in programs; n++) name = `${stem}-${n}${suffix}`;
    return name;
}

function unchangedExample() {
    const shown = example($('example').value);
    return shown && shown.text === source.value ? shown : null;
}

let ownName = ''; // the name the editor's own program is kept under
// The text this tab last knew to be kept under ownName: another text there
// is another tab's edit.
let ownBase;

function session() {
    try {
        return JSON.parse(sessionStorage.getItem(SESSION)) || {};
    } catch (error) {
        return {};
    }
}

function keepSession(program) {
    try {
        sessionStorage.setItem(SESSION, JSON.stringify({ program, address: location.search + location.hash }));
    } catch (error) {
        // Storage off: a reload opens what the address names.
    }
}

// Says `text` beside the programs' controls (it stays until the next).
function say(text) {
    $('kept-notice').textContent = text;
}

// Shows the editor's name in #program-name: an unchanged example's, fixed,
// or the student's own, to be set; and offers the latest kept program back
// when the editor holds something else.
function showName() {
    const shown = unchangedExample();
    // The menu names the example in the editor, and no example otherwise.
    $('example').value = shown ? shown.name : '';
    const field = $('program-name');
    field.disabled = Boolean(shown);
    if (shown) field.value = shown.name;
    else if (field.value !== ownName) field.value = ownName;
    const latest = latestKept();
    const restore = $('restore');
    restore.hidden = !latest || latest.text === source.value;
    if (latest) restore.textContent = `Restore ${latest.name}`;
    restore.dataset.name = latest ? latest.name : '';
    $('download-source').textContent = `Download ${field.value}`;
    describeCheck();
}

// The editor's text typed: an example edited becomes the student's own
// program, under a name of its own, so that it replaces nothing kept; and
// where another tab has changed the program since this tab read it, this
// tab's text, the later, is kept under a new name.
function keepEditor() {
    if (unchangedExample()) {
        showName();
        return;
    }
    if (!ownName || $('program-name').disabled) {
        ownName = freeName();
        ownBase = undefined;
    }
    const there = stored().programs[ownName];
    if (there !== undefined && ownBase !== undefined && there !== ownBase) {
        const from = ownName;
        ownName = freeName(from);
        say(`Another tab changed ${from} too: its text stays there, and this tab's is kept as ${ownName}.`);
        try {
            localStorage.setItem(FORKED, JSON.stringify({ from, to: ownName, at: Date.now() }));
        } catch (error) {
            // Storage off: nothing is kept to tell of.
        }
    }
    keepProgram(ownName, source.value);
    ownBase = source.value;
    keepSession(ownName);
    showName();
}

// Another tab's change of the kept programs.
window.addEventListener('storage', event => {
    if (event.key === STORE || event.key === null) {
        showKept();
        const there = stored().programs[ownName];
        if (ownName && !unchangedExample() && there !== undefined && ownBase !== undefined && there !== ownBase)
            say(`Another tab changed ${ownName}. Both texts are kept: an edit here is kept under a new name.`);
    } else if (event.key === FORKED && event.newValue) {
        const { from, to } = JSON.parse(event.newValue);
        if (from === ownName) say(`Another tab changed ${from} too: its text is kept as ${to}, and this tab's stays ${from}.`);
    }
});

// The name typed into #program-name: the program is kept under it, unless
// it is no file name or another kept program has it.
function renameProgram() {
    const field = $('program-name');
    const name = field.value.trim();
    const taken = name !== ownName && name in stored().programs;
    field.setCustomValidity(!NAME_FORM.test(name) ? "letters, digits, '.', '_' and '-', not beginning with '.' or '-'"
        : taken ? `${name} is kept already: choose another name` : '');
    editorChanged();
    say(taken ? `${name} is the name of another kept program: this one stays ${ownName} until it has a name of its own.` : '');
    if (!NAME_FORM.test(name) || name === ownName || taken) return;
    keepProgram(name, source.value, ownName);
    ownName = name;
    ownBase = source.value;
    keepSession(ownName);
    showName();
}

function restoreProgram(program) {
    source.value = program.text;
    ownName = program.name;
    ownBase = program.text;
    keepSession(ownName);
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
}

// A program from outside (a file, a shared link) becomes a kept program of
// its name, or a free variant of it: the same text under that name is the
// kept one itself.
function adoptProgram(wanted, text) {
    let name = wanted.replace(/[^A-Za-z0-9_.-]/g, '-').replace(/^[.-]+/, '') || 'program.asm';
    if (!/\.asm$/.test(name)) name += '.asm';
    if (stored().programs[name] !== text) {
        name = freeName(name);
        keepProgram(name, text);
    }
    restoreProgram({ name, text });
    return name;
}

// --- A program shared by a link ------------------------------------------

// The link carries the program in its fragment, which no server sees:
// #program= and its { name, text } as JSON, compressed (deflate) by the
// browser's own streams, in base64url.
const SHARED = '#program=';

async function squeeze(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

async function shareLink() {
    const packed = await squeeze(encoder.encode(JSON.stringify({ name: $('program-name').value.trim(), text: source.value })),
        new CompressionStream('deflate-raw'));
    let binary = '';
    for (const byte of packed) binary += String.fromCharCode(byte);
    const base64 = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return location.href.replace(/[?#].*$/, '') + SHARED + base64;
}

async function offerLink() {
    const field = $('share-link');
    field.value = await shareLink();
    field.hidden = false;
    field.focus();
    field.select();
    try {
        await navigator.clipboard.writeText(field.value);
        say('The link is copied: whoever opens it gets this program as a kept program of their own.');
    } catch (error) {
        say('Copy the link beside: whoever opens it gets this program as a kept program of their own.');
    }
}

// The program of the address's fragment, if it has one, made a kept
// program (a free variant of its name where that is taken by another text).
async function openShared() {
    if (!location.hash.startsWith(SHARED)) return;
    try {
        const base64 = location.hash.slice(SHARED.length).replace(/-/g, '+').replace(/_/g, '/');
        const packed = Uint8Array.from(atob(base64), char => char.charCodeAt(0));
        const { name, text } = JSON.parse(decoder.decode(await squeeze(packed, new DecompressionStream('deflate-raw'))));
        if (typeof name !== 'string' || typeof text !== 'string') throw new Error('no program in it');
        const kept = adoptProgram(name, text);
        say(kept === name ? `${name} opened from the link.` : `${name} opened from the link, kept as ${kept}: the name was taken.`);
    } catch (error) {
        notice(`The link's program cannot be read (cut short?): ${error.message}.`);
    }
}

// --- The list of kept programs --------------------------------------------

const when = ms => (ms ? new Date(ms).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' }) : '');

function showKept() {
    const kept = stored();
    const names = kept.order.filter(name => name in kept.programs).reverse();
    $('kept-count').textContent = String(names.length);
    const body = $('kept-list').tBodies[0];
    body.textContent = '';
    for (const name of names) {
        const row = body.insertRow();
        row.dataset.name = name;
        const open = document.createElement('button');
        open.type = 'button';
        open.className = 'open';
        open.textContent = name;
        open.setAttribute('aria-label', `Open ${name}`);
        open.addEventListener('click', () => {
            const text = stored().programs[name];
            if (text !== undefined) restoreProgram({ name, text });
        });
        row.insertCell().appendChild(open);
        const time = document.createElement('time');
        if (kept.edited[name]) time.dateTime = new Date(kept.edited[name]).toISOString();
        time.textContent = when(kept.edited[name]);
        row.insertCell().appendChild(time);
        const actions = row.insertCell();
        for (const [label, act] of [['Rename', renameRow], ['Delete', deleteKept]]) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = label.toLowerCase();
            button.textContent = label;
            button.setAttribute('aria-label', `${label} ${name}`);
            button.addEventListener('click', () => act(name, row));
            actions.appendChild(button);
        }
    }
    $('kept-list').hidden = names.length === 0;
}

// A row's name made a field: Enter (or Save) renames, Escape (or Cancel)
// leaves it; a name taken is refused, said in words.
function renameRow(name, row) {
    const cell = row.cells[0];
    cell.textContent = '';
    const field = document.createElement('input');
    field.value = name;
    field.size = 14;
    field.spellcheck = false;
    field.setAttribute('aria-label', `New name for ${name}`);
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Save';
    save.setAttribute('aria-label', `Save the new name of ${name}`);
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.textContent = 'Cancel';
    cancel.setAttribute('aria-label', `Cancel renaming ${name}`);
    const done = () => {
        const wanted = field.value.trim();
        if (wanted === name) return showKept();
        if (!NAME_FORM.test(wanted)) return say(`"${wanted}" cannot name a program: a name is letters, digits, '.', '_' and '-', not beginning with '.' or '-'.`);
        if (wanted in stored().programs) return say(`${wanted} is the name of another kept program: choose another name.`);
        const text = stored().programs[name];
        if (text === undefined) return showKept();
        keepProgram(wanted, text, name);
        say(`${name} is now ${wanted}.`);
        if (ownName === name && !unchangedExample()) {
            ownName = wanted;
            keepSession(ownName);
            showName();
        }
        $('kept-list').querySelector(`tr[data-name="${CSS.escape(wanted)}"] button.rename`)?.focus();
    };
    save.addEventListener('click', done);
    cancel.addEventListener('click', showKept);
    field.addEventListener('keydown', event => {
        if (event.key === 'Enter') done();
        else if (event.key === 'Escape') showKept();
        else return;
        event.preventDefault();
    });
    cell.append(field, save, cancel);
    field.focus();
    field.select();
}

// Deleted, with a way back: the editor, if it held the program, opens the
// latest other one, or the first example.
function deleteKept(name) {
    const kept = stored();
    const text = kept.programs[name];
    if (text === undefined) return showKept();
    const edited = kept.edited[name];
    forgetProgram(name);
    const wasOpen = ownName === name && !unchangedExample();
    if (wasOpen) {
        ownName = '';
        const latest = latestKept();
        if (latest) restoreProgram(latest);
        else loadExample(firstExample());
    }
    say(`${name} deleted.`);
    const undo = document.createElement('button');
    undo.type = 'button';
    undo.textContent = `Undo: keep ${name}`;
    undo.addEventListener('click', () => {
        if (!(name in stored().programs)) {
            keepProgram(name, text);
            const back = stored();
            back.edited[name] = edited;
            store(back);
            showKept();
        }
        if (wasOpen) restoreProgram({ name, text });
        say(`${name} kept again.`);
    });
    $('kept-notice').append(' ', undo);
}

function newProgram() {
    source.value = '';
    ownName = freeName();
    ownBase = undefined;
    $('example').value = '';
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
    source.focus();
}

// The editor's text as a file NAME.asm, where the browser saves downloads.
function downloadSource() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([source.value], { type: 'text/plain' }));
    link.download = $('program-name').value.trim() || 'program.asm';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Asks the browser to keep the programs for good, and says what it answers.
async function askToPersist() {
    const state = $('storage-state');
    let granted = false;
    try {
        granted = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (error) {
        // No storage manager (an old browser, or a page from disk): refused.
    }
    state.textContent = granted
        ? 'The browser keeps these until you delete them.'
        : 'The browser did not promise to keep these: it may clear them when it runs short of room, or when its data is cleared. Download a program to keep it safe.';
    state.dataset.persisted = String(granted);
}

// The name the editor's program runs under, or null (with the reason shown
// in `view`) when the student's name for it is not a file name.
function sourceName(view) {
    const shown = unchangedExample();
    if (shown) return shown.name;
    const typed = $('program-name').value.trim();
    if (typed === ownName && NAME_FORM.test(typed)) return ownName;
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

async function assembleOnly() {
    await busy(async () => {
        const hex = await assemble(programView, editorProgram(programView));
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
// The simulator also writes the run cycle by cycle (--cycles), which the
// step view follows on the source lines of the assembler's listing, and as
// a value change dump (--vcd), to open in a waveform viewer.
async function simulate(simulator) {
    // The simulator's script loads while the assembler runs.
    program(simulator.program).catch(() => {});
    await busy(async () => {
        const ran = source.value; // the lines the step view names
        const hex = await assemble(programView, editorProgram(programView), true);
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
        if (changedSince(programView, hex.asked)) return;
        showRun(programView, simulator.program, args, result);
        if (result.files[report]) showReport(programView, result.files[report]);
        offerDownloads(programView, [[hex.name, hex.bytes], hex.listing,
            ...written(result, [report, summary, cycles, wave])]);
        if (result.files[cycles]) {
            // No summary (the explanation off): no causes to lead to.
            const causes = result.files[summary] ? JSON.parse(decoder.decode(result.files[summary])).causes || [] : null;
            step.load(JSON.parse(decoder.decode(result.files[cycles])), ran, causes);
            $('views').hidden = false;
            if (!$('step').hidden) step.redraw();
            else step.hideMarks();
        }
    });
}

// --- The report and the step view -----------------------------------------

const step = stepView({
    markLines,
    keepInView,
    explain: row => {
        showView('report');
        const report = programView.frame.contentDocument;
        const entry = report && report.getElementById(`cycle-${row}`);
        if (entry) scrollFrameTo(programView.frame, entry);
    },
});

// Shows the report ('report') or the step view ('step') of the first tab.
function showView(which) {
    $('report').hidden = which !== 'report' || !$('report').srcdoc;
    $('step').hidden = which !== 'step';
    $('view-report').setAttribute('aria-pressed', which === 'report');
    $('view-step').setAttribute('aria-pressed', which === 'step');
    if (which === 'step') step.redraw();
    else step.hideMarks();
}

// A source line the report names (`line N`, with the listing) is shown in
// the editor, which holds that source, unless it changed since the run.
function showSourceLine(line) {
    if ($('report').dataset.stale === 'true' || line > places.length) return false;
    markLines(['pointed'], [{ line, kind: 'pointed' }]);
    scrollToLine(line);
    return true;
}

// A red ok cell in the report, or a `cycle K` link of its explanation,
// opens the step view at that row.
function stepAt(row) {
    if (!step.loaded) return false;
    showView('step');
    step.showRow(row);
    return true;
}

// The files of `names` that a run wrote, as downloads.
function written(result, names) {
    return names.filter(name => result.files[name]).map(name => [name, result.files[name]]);
}

// --- Converting a table ---------------------------------------------------

const tableView = outputView('table', 'table-report');

// A table file chosen from disk (`fileInput`, its name shown in `nameShown`)
// or among the examples (`select`): a file from disk stands in place of the
// examples (shown as "-") until an example is chosen again, when `onExample`
// is called with its name. A file is read at every run, never kept: the
// picker is emptied once it has given its file, so that choosing the same
// file again after an edit is a change the page sees. `onChange` is called
// on every choice, `onDisk` on a file from disk. Returns the function that resolves to the chosen table's
// { name, bytes }, { trouble } when the file cannot be read, or null.
function tablePicker(fileInput, nameShown, select, onChange, onExample = () => {}, onDisk = () => {}) {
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

let tableChosen; // set by start(), with the picker

async function convert(converter) {
    await busy(async () => {
        const asked = tableView.inputs;
        const table = await startTableRun(tableView, tableChosen);
        if (!table) return;
        const html = table.name.replace(/\.\w*$/, '') + '.html';
        const args = [...endOfOptions(table.name), table.name, html, $('period').value.trim(), $('start').value.trim()];
        const result = await run(converter.program, args, { [table.name]: table.bytes });
        if (changedSince(tableView, asked)) return;
        showRun(tableView, converter.program, args, result);
        if (result.files[html]) {
            showReport(tableView, result.files[html]);
            offerDownloads(tableView, [[html, result.files[html]]]);
        }
    });
}

function chosenConverter() {
    return CONVERTERS.find(converter => $(`converter-${converter.program}`).checked);
}

// --- Checking the hardware's table against the model ----------------------

const checkView = outputView('check', 'check-report');
let checkChosen; // set by start(), with the picker

// The example table `name`'s program and options, set in the controls; a
// table from disk (no `name`) is a run of the editor's program, checked with
// the checker's defaults until the student chooses otherwise.
function pairCheck(name) {
    const pair = CHECKS[name] || (name ? null : { program: '', forwarding: false, align: '' });
    if (!pair) return;
    $('check-program').value = pair.program;
    $('check-forwarding').checked = pair.forwarding;
    $('check-align').value = pair.align;
    describeCheck();
}

// Says which table the check reads, and which program, built how, it is
// checked against, as the controls stand.
function describeCheck() {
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
async function check() {
    program('tavrin-check').catch(() => {});
    await busy(async () => {
        const table = await startTableRun(checkView, checkChosen);
        if (!table) return;
        const chosen = example($('check-program').value);
        const hex = await assemble(checkView, chosen || editorProgram(checkView), true);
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
        if (changedSince(checkView, hex.asked)) return;
        showRun(checkView, 'tavrin-check', args, result);
        if (result.files[report]) showReport(checkView, result.files[report]);
        offerDownloads(checkView, written(result, [report]));
    });
}

// --- The reports' frames -------------------------------------------------

// A report's links to its own parts (the explanation's `cycle K`, the
// checker's first difference) are fragments, which a srcdoc resolves against
// the page's address, as it has none of its own: followed, they would load
// the page into the frame. They scroll the frame, and only the frame, to
// their target instead. The tables' heading rows stay at the frame's top as
// it scrolls (a style of the page's own, the report's bytes unchanged), and a
// row scrolled to lands below its table's headings.
const STICKY_HEADINGS = `thead, tr[bgcolor] > th { position: sticky; top: 0; }
thead th { background: white; box-shadow: 0 1px 0 #999; } tr[bgcolor] > th { background-color: inherit; }`;

function keepLinksInFrame(frame, onCycle = () => false, onLine = () => false) {
    frame.addEventListener('load', () => {
        const report = frame.contentDocument;
        if (!report || !report.head) return;
        const style = report.createElement('style');
        // A red ok cell of the simulator's report opens the step view.
        style.textContent = STICKY_HEADINGS + (frame === $('report') ? '\ntd[bgcolor=FF0000] { cursor: pointer; }' : '');
        report.head.appendChild(style);
        report.addEventListener('click', event => {
            if (!event.target.closest) return;
            const cell = event.target.closest('td[bgcolor=FF0000]');
            if (cell && onCycle(Number(cell.parentElement.cells[0].textContent))) return;
            const link = event.target.closest('a[href^="#"]');
            if (!link) return;
            event.preventDefault();
            const cycle = /^#cycle-(\d+)$/.exec(link.getAttribute('href'));
            if (cycle && onCycle(Number(cycle[1]))) return;
            const line = /^#line-(\d+)$/.exec(link.getAttribute('href'));
            if (line && onLine(Number(line[1]))) return;
            const target = report.getElementById(decodeURIComponent(link.getAttribute('href').slice(1)));
            if (target) scrollFrameTo(frame, target);
        });
    });
}

function scrollFrameTo(frame, target) {
    const table = target.closest('table');
    const headings = table && (table.tHead || (table.rows[0] && table.rows[0].querySelector('th') ? table.rows[0] : null));
    const above = headings && headings !== target && !headings.contains(target) ? headings.getBoundingClientRect().height : 0;
    const window = frame.contentWindow;
    window.scrollTo(0, target.getBoundingClientRect().top + window.scrollY - above - 8);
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

// The example a first visit opens: the smallest hazard.
function firstExample() {
    return example(FIRST_EXAMPLE) ? FIRST_EXAMPLE : EXAMPLES.find(entry => entry.name.endsWith('.asm')).name;
}

function loadExample(file) {
    keepSession(null);
    $('example').value = file;
    source.value = example(file).text;
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
}

// Runs `work` after the work asked for before it, the page marked busy
// (body data-state "running", then "ready") and its buttons off meanwhile.
let running = Promise.resolve();
let waiting = 0;
function busy(work) {
    waiting++;
    setBusy(true);
    clearNotice(); // what it said was about an earlier action
    running = running.then(work).catch(error => console.error(error)).then(() => {
        if (--waiting === 0) setBusy(false);
    });
    return running;
}

// A button turned off loses the focus: the one that had it gets it back,
// so that a keyboard user stays on Run.
let focusedBefore = null;
function setBusy(on) {
    document.body.dataset.state = on ? 'running' : 'ready';
    if (on && document.activeElement && document.activeElement.matches('button.action')) focusedBefore = document.activeElement;
    for (const button of document.querySelectorAll('button.action')) button.disabled = on;
    if (!on && focusedBefore) {
        if (document.activeElement === document.body || document.activeElement === null) focusedBefore.focus();
        focusedBefore = null;
    }
}

function option(select, value, text = value) {
    const entry = document.createElement('option');
    entry.value = value;
    entry.textContent = text;
    select.appendChild(entry);
}

function start() {
    keepLinksInFrame($('report'), stepAt, showSourceLine);
    keepLinksInFrame($('table-report'));
    keepLinksInFrame($('check-report'));
    $('view-report').addEventListener('click', () => showView('report'));
    $('view-step').addEventListener('click', () => {
        showView('step');
        $('step-slider').focus(); // the arrow keys step at once
    });
    option($('check-program'), '', "the editor's");
    option($('example'), '', 'none: your own program');
    for (const entry of EXAMPLES.filter(entry => entry.name.endsWith('.asm'))) {
        option($('example'), entry.name);
        option($('check-program'), entry.name);
    }
    $('program-name').addEventListener('input', renameProgram);
    $('new-program').addEventListener('click', newProgram);
    $('download-source').addEventListener('click', downloadSource);
    $('share').addEventListener('click', offerLink);
    $('open-file').addEventListener('change', async () => {
        const file = $('open-file').files[0];
        if (!file) return;
        $('open-file').value = ''; // the same file chosen again is read again
        try {
            const name = adoptProgram(file.name, await file.text());
            say(name === file.name ? `${file.name} opened.` : `${file.name} opened as ${name}, a name no kept program has.`);
        } catch (error) {
            say(`${file.name} cannot be read: ${error.message}`);
        }
    });
    showKept();
    askToPersist();
    $('restore').addEventListener('click', () => {
        const kept = stored().programs[$('restore').dataset.name];
        if (kept !== undefined) restoreProgram({ name: $('restore').dataset.name, text: kept });
    });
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
        if ($('example').value === '') {
            // Back to the student's own program, the one last in the editor.
            const kept = stored().programs[ownName];
            const latest = kept !== undefined ? { name: ownName, text: kept } : latestKept();
            if (latest) restoreProgram(latest);
            else showName();
            return;
        }
        loadExample($('example').value);
        // The address names the example, for a link to it (not from disk,
        // where the browser may refuse to change it).
        const address = `?example=${$('example').value.replace(/\.asm$/, '')}`;
        if (location.protocol !== 'file:') history.replaceState(null, '', address);
    });
    tableChosen = tablePicker($('table-file'), $('table-file-name'), $('table-example'), () => markStale(tableView));
    checkChosen = tablePicker($('check-file'), $('check-file-name'), $('check-example'), () => {
        markStale(checkView);
        describeCheck();
    }, pairCheck, () => pairCheck(null));
    // Any other change of what a run is given leaves its result out of date.
    for (const [view, ids] of [
        [programView, ['explain']],
        [tableView, ['period', 'start', 'converters']],
        [checkView, ['check-program', 'check-forwarding', 'check-align', 'check-period', 'check-start']],
    ]) {
        for (const id of ids) for (const event of ['input', 'change']) $(id).addEventListener(event, () => markStale(view));
    }
    for (const id of ['check-program', 'check-forwarding', 'program-name', 'source'])
        for (const event of ['input', 'change']) $(id).addEventListener(event, describeCheck);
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
    // A reload of a tab whose example the student has edited since brings
    // back the edit, not running it; the link followed anew opens the example.
    const navigation = performance.getEntriesByType('navigation')[0];
    const again = navigation && (navigation.type === 'reload' || navigation.type === 'back_forward');
    const mine = session();
    const mineKept = mine.program ? stored().programs[mine.program] : undefined;
    const mineAgain = again && mine.address === location.search + location.hash && mineKept !== undefined;
    const edited = wanted && mineAgain;
    const asm = named && named.name.endsWith('.asm') && !edited ? named : null;
    const tbl = named && named.name.endsWith('.tbl') && !edited ? named : null;
    // The first visit opens the smallest hazard, ready for its first run.
    loadExample(asm ? asm.name : firstExample());
    // Without an example named, this tab's program comes back, or the
    // student's latest.
    const latest = latestKept();
    if (edited || (!wanted && mineKept !== undefined)) restoreProgram({ name: mine.program, text: mineKept });
    else if (!wanted && latest) restoreProgram(latest);
    // A shared program opens once, as a kept program of its own: a reload
    // brings back the tab's program instead.
    if (!mineAgain) openShared();
    window.addEventListener('hashchange', openShared);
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
    // Shown after the runs start, which clear the notice of an earlier one.
    const problems = linkProblems(query, wanted, named);
    if (problems.length > 0) notice(problems.join(' '));
}

// What a link's address asks that the page cannot do, each with what it can.
function linkProblems(query, wanted, named) {
    const problems = [];
    const programs = EXAMPLES.filter(entry => entry.name.endsWith('.asm')).map(entry => entry.name.replace(/\.asm$/, ''));
    const tables = EXAMPLES.filter(entry => entry.name.endsWith('.tbl')).map(entry => entry.name);
    if (wanted !== null && !named)
        problems.push(`There is no example named "${wanted}": example= takes a program (${programs.join(', ')}) or a table (${tables.join(', ')}).`);
    const run = query.get('run');
    const runs = !named ? [] : named.name.endsWith('.asm') ? SIMULATORS.map(entry => entry.run) : [...CONVERTERS.map(entry => entry.run), 'check'];
    if (run !== null && named && !runs.includes(run))
        problems.push(`"run=${run}" is no run of ${named.name}: run=${runs.join(' or run=')}.`);
    if (run !== null && wanted === null) problems.push(`"run=${run}" needs the example to run: example=NAME&run=${run}.`);
    const explain = query.get('explain');
    if (explain !== null && explain !== '0' && explain !== '1')
        problems.push(`"explain=${explain}" is neither explain=1 (on) nor explain=0 (off).`);
    for (const key of new Set(query.keys()))
        if (!['example', 'run', 'explain'].includes(key)) problems.push(`"${key}" means nothing to the page: a link takes example, run and explain.`);
    return problems;
}

start();
// The programs of the first tab load while the student reads the example,
// so that the first run waits for nothing (a failure shows when one runs).
window.addEventListener('load', () => {
    for (const name of ['assembler', ...SIMULATORS.map(simulator => simulator.program)])
        program(name).catch(() => {});
});
