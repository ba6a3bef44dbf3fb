// The student's programs in the editor: the examples, the name, the list of
// kept programs with its controls, a program opened from disk, downloaded,
// or shared by a link, and what other tabs do to them.

import { $, decoder, encoder, state } from './state.js';
import { example, highlightLine, source, unchangedExample } from './editor.js';
import {
    forgetProgram, FORKED, freeName, keepProgram, keepSession, latestKept, NAME_FORM, STORE, store,
    stored, tellForked,
} from './store.js';
import { describeCheck, editorChanged, notice } from './actions.js';

const FIRST_EXAMPLE = 'hazard.asm';

// The example a first visit opens: the smallest hazard.
export function firstExample() {
    return example(FIRST_EXAMPLE) ? FIRST_EXAMPLE : EXAMPLES.find(entry => entry.name.endsWith('.asm')).name;
}

export function loadExample(file) {
    keepSession(null);
    $('example').value = file;
    source.value = example(file).text;
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
}

// A program kept, and the list shown with it; where the browser refuses to
// keep it, said.
function keep(name, text, replacing = name) {
    if (!keepProgram(name, text, replacing))
        say(`The browser keeps nothing now (its storage is off or full): download ${name} to keep it.`);
    showKept();
}

// Says `text` beside the programs' controls (it stays until the next).
export function say(text) {
    $('kept-notice').textContent = text;
}

// Shows the editor's name in #program-name: an unchanged example's, fixed,
// or the student's own, to be set; and offers the latest kept program back
// when the editor holds something else.
export function showName() {
    const shown = unchangedExample();
    // The menu names the example in the editor, and no example otherwise.
    $('example').value = shown ? shown.name : '';
    const field = $('program-name');
    field.disabled = Boolean(shown);
    if (shown) field.value = shown.name;
    else if (field.value !== state.ownName) field.value = state.ownName;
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
export function keepEditor() {
    if (unchangedExample()) {
        showName();
        return;
    }
    if (!state.ownName || $('program-name').disabled) {
        state.ownName = freeName();
        state.ownBase = undefined;
    }
    const there = stored().programs[state.ownName];
    if (there !== undefined && state.ownBase !== undefined && there !== state.ownBase) {
        const from = state.ownName;
        state.ownName = freeName(from);
        say(`Another tab changed ${from} too: its text stays there, and this tab's is kept as ${state.ownName}.`);
        tellForked(from, state.ownName);
    }
    keep(state.ownName, source.value);
    state.ownBase = source.value;
    keepSession(state.ownName);
    showName();
}

// Another tab's change of the kept programs.
// Another tab's changes of the kept programs, as they come.
export function watchOtherTabs() {
    window.addEventListener('storage', event => {
        if (event.key === STORE || event.key === null) {
            showKept();
            const there = stored().programs[state.ownName];
            if (state.ownName && !unchangedExample() && there !== undefined && state.ownBase !== undefined && there !== state.ownBase)
                say(`Another tab changed ${state.ownName}. Both texts are kept: an edit here is kept under a new name.`);
        } else if (event.key === FORKED && event.newValue) {
            const { from, to } = JSON.parse(event.newValue);
            if (from === state.ownName) say(`Another tab changed ${from} too: its text is kept as ${to}, and this tab's stays ${from}.`);
        }
    });
}

// The name typed into #program-name: the program is kept under it, unless
// it is no file name or another kept program has it.
export function renameProgram() {
    const field = $('program-name');
    const name = field.value.trim();
    const taken = name !== state.ownName && name in stored().programs;
    field.setCustomValidity(!NAME_FORM.test(name) ? "letters, digits, '.', '_' and '-', not beginning with '.' or '-'"
        : taken ? `${name} is kept already: choose another name` : '');
    editorChanged();
    say(taken ? `${name} is the name of another kept program: this one stays ${state.ownName} until it has a name of its own.` : '');
    if (!NAME_FORM.test(name) || name === state.ownName || taken) return;
    keep(name, source.value, state.ownName);
    state.ownName = name;
    state.ownBase = source.value;
    keepSession(state.ownName);
    showName();
}

export function restoreProgram(program) {
    source.value = program.text;
    state.ownName = program.name;
    state.ownBase = program.text;
    keepSession(state.ownName);
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
}

// A program from outside (a file, a shared link) becomes a kept program of
// its name, or a free variant of it: the same text under that name is the
// kept one itself.
export function adoptProgram(wanted, text) {
    let name = wanted.replace(/[^A-Za-z0-9_.-]/g, '-').replace(/^[.-]+/, '') || 'program.asm';
    if (!/\.asm$/.test(name)) name += '.asm';
    if (stored().programs[name] !== text) {
        name = freeName(name);
        keep(name, text);
    }
    restoreProgram({ name, text });
    return name;
}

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

export async function offerLink() {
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
export async function openShared() {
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

const when = ms => (ms ? new Date(ms).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' }) : '');

export function showKept() {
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
        keep(wanted, text, name);
        say(`${name} is now ${wanted}.`);
        if (state.ownName === name && !unchangedExample()) {
            state.ownName = wanted;
            keepSession(state.ownName);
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
    showKept();
    const wasOpen = state.ownName === name && !unchangedExample();
    if (wasOpen) {
        state.ownName = '';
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
            keep(name, text);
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

export function newProgram() {
    source.value = '';
    state.ownName = freeName();
    state.ownBase = undefined;
    $('example').value = '';
    source.scrollTop = 0;
    highlightLine(0);
    editorChanged();
    showName();
    source.focus();
}

// The editor's text as a file NAME.asm, where the browser saves downloads.
export function downloadSource() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([source.value], { type: 'text/plain' }));
    link.download = $('program-name').value.trim() || 'program.asm';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Asks the browser to keep the programs for good, and says what it answers.
export async function askToPersist() {
    const answer = $('storage-state');
    let granted = false;
    try {
        granted = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (error) {
        // No storage manager (an old browser, or a page from disk): refused.
    }
    answer.textContent = granted
        ? 'The browser keeps these until you delete them.'
        : 'The browser did not promise to keep these: it may clear them when it runs short of room, or when its data is cleared. Download a program to keep it safe.';
    answer.dataset.persisted = String(granted);
    $('storage-short').textContent = granted ? '' : ', which may clear them';
}
