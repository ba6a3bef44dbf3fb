// The page's start: the views and the step view made, every control's
// handler set, then what the address asks for. Nothing else runs at load.

import { $, state } from './state.js';
import { drawGutter, example, highlightLine, keepInView, markLines, placeMarks, source } from './editor.js';
import { latestKept, session, stored } from './store.js';
import {
    adoptProgram, askToPersist, downloadSource, firstExample, keepEditor, loadExample,
    newProgram, offerLink, openShared, renameProgram, restoreProgram, say, showKept, showName,
    watchOtherTabs,
} from './programs.js';
import {
    assembleOnly, check, chosenConverter, convert, CONVERTERS, describeCheck, editorChanged,
    markStale, notice, option, outputView, pairCheck, program, simulate, SIMULATORS, tablePicker,
} from './actions.js';
import { keepLinksInFrame, scrollFrameTo, showSourceLine, showView, stepAt } from './frames.js';
import { stepView } from './step.js';

function showTab(tab) {
    for (const other of document.querySelectorAll('[role=tab]')) {
        const selected = other === tab;
        other.setAttribute('aria-selected', selected);
        other.tabIndex = selected ? 0 : -1;
        $(other.getAttribute('aria-controls')).hidden = !selected;
    }
}

// What the keyboard and the pointer do beyond each control's own handler.
function listen() {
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
    watchOtherTabs();
}

function start() {
    state.views = {
        program: outputView('program', 'report'),
        table: outputView('table', 'table-report'),
        check: outputView('check', 'check-report'),
    };
    state.step = stepView({
        markLines,
        keepInView,
        explain: row => {
            showView('report');
            const report = state.views.program.frame.contentDocument;
            const entry = report && report.getElementById(`cycle-${row}`);
            if (entry) scrollFrameTo(state.views.program.frame, entry);
        },
    });
    listen();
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
            const kept = stored().programs[state.ownName];
            const latest = kept !== undefined ? { name: state.ownName, text: kept } : latestKept();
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
    state.tableChosen = tablePicker($('table-file'), $('table-file-name'), $('table-example'), () => markStale(state.views.table));
    state.checkChosen = tablePicker($('check-file'), $('check-file-name'), $('check-example'), () => {
        markStale(state.views.check);
        describeCheck();
    }, pairCheck, () => pairCheck(null));
    // Any other change of what a run is given leaves its result out of date.
    for (const [view, ids] of [
        [state.views.program, ['explain']],
        [state.views.table, ['period', 'start', 'converters']],
        [state.views.check, ['check-program', 'check-forwarding', 'check-align', 'check-period', 'check-start']],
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
