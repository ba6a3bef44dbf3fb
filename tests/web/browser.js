// The page in a real browser: headless Chromium (driven over its DevTools
// protocol on a pipe) loads it from a server on the loopback address, and
// the DOM it builds is checked against what the native programs write: the
// example links' reports with their red and yellow cells, with and without
// the explanation, a table converted, the hardware tables checked against
// their programs, and an assembler error for a broken source typed into the
// editor, its line highlighted when the assembler names it; the step view
// against the native --cycles rows; the student's programs kept across
// links, renames, two tabs, reloads and shared links; the page from disk;
// and axe-core's audit of every view. Takes the screenshot for the README
// on the way.
//
// usage: node tests/web/browser.js SITE NATIVE_BIN [SCREENSHOT.png]
// Chromium is `chromium` on PATH, or the program CHROMIUM names.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../scripts/static-server.js');
const { nativeRun } = require('./native.js');

const [site, native, screenshot] = process.argv.slice(2).map(name => path.resolve(name));
const examples = path.join(__dirname, '../../examples');
const TIMEOUT_MS = 30000;

// --- Chromium over --remote-debugging-pipe: JSON messages ended by a NUL,
// commands written on its descriptor 3, answers and events read on 4.
function startBrowser() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chromium-'));
    const flags = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=1100,1000',
    ];
    // Chromium's sandbox refuses to run as root (as in CI); users are not.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const child = childProcess.spawn(process.env.CHROMIUM || 'chromium', [...flags, 'about:blank'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    });
    let log = '';
    child.stderr.on('data', data => (log = (log + data).slice(-4000)));
    const pending = new Map();
    const listeners = [];
    let nextId = 1;
    let input = '';
    child.stdio[4].on('data', data => {
        input += data;
        let end;
        while ((end = input.indexOf('\0')) >= 0) {
            const message = JSON.parse(input.slice(0, end));
            input = input.slice(end + 1);
            if (message.id && pending.has(message.id)) {
                const { resolve, reject } = pending.get(message.id);
                pending.delete(message.id);
                if (message.error) reject(new Error(`${message.error.message} (${message.error.code})`));
                else resolve(message.result);
            } else {
                for (const listener of listeners) listener(message);
            }
        }
    });
    const exited = new Promise(resolve => child.on('exit', resolve));
    exited.then(() => {
        for (const { reject } of pending.values()) reject(new Error(`chromium exited:\n${log}`));
    });
    return {
        send(method, params = {}, sessionId) {
            const id = nextId++;
            child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
            return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
        },
        // Calls `listener` with the parameters of every event `method`, until
        // the function returned is called.
        listen(method, listener) {
            const each = message => message.method === method && listener(message.params, message.sessionId);
            listeners.push(each);
            return () => listeners.splice(listeners.indexOf(each), 1);
        },
        event(method) {
            return new Promise(resolve => {
                const listener = message => {
                    if (message.method !== method) return;
                    listeners.splice(listeners.indexOf(listener), 1);
                    resolve(message.params);
                };
                listeners.push(listener);
            });
        },
        async close() {
            child.stdio[3].write(JSON.stringify({ id: nextId++, method: 'Browser.close' }) + '\0');
            const timer = setTimeout(() => child.kill(), 5000);
            await exited;
            clearTimeout(timer);
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

const pageErrors = [];

// A tab: opens addresses and evaluates expressions in the page.
async function openTab(browser) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const send = (method, params) => browser.send(method, params, sessionId);
    await send('Page.enable');
    // Every error the page's scripts throw, or log, is a failure.
    await send('Runtime.enable');
    browser.listen('Runtime.exceptionThrown', ({ exceptionDetails }, from) => from === sessionId &&
        pageErrors.push(exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text));
    browser.listen('Runtime.consoleAPICalled', ({ type, args }, from) => from === sessionId && type === 'error' &&
        pageErrors.push(args.map(arg => arg.description || arg.value).join(' ')));
    const tab = {
        send,
        browser,
        sessionId,
        async open(url) {
            const loaded = browser.event('Page.loadEventFired');
            await send('Page.navigate', { url });
            await loaded;
        },
        async reload() {
            const loaded = browser.event('Page.loadEventFired');
            await send('Page.reload');
            await loaded;
        },
        close() {
            return browser.send('Target.closeTarget', { targetId });
        },
        // The value of `expression` (awaited, if a promise) in the page.
        async evaluate(expression) {
            const { result, exceptionDetails } = await send('Runtime.evaluate', {
                expression,
                awaitPromise: true,
                returnByValue: true,
            });
            if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception.description}`);
            return result.value;
        },
        // Waits until `condition` (an expression) holds in the page.
        async waitFor(condition, what) {
            const held = await tab.evaluate(`new Promise(resolve => {
                const start = Date.now();
                (function poll() {
                    if (${condition}) resolve(true);
                    else if (Date.now() - start > ${TIMEOUT_MS}) resolve(false);
                    else setTimeout(poll, 20);
                })();
            })`);
            if (!held) throw new Error(`the page did not ${what}`);
        },
        // Presses and releases `key` ({ key, code, windowsVirtualKeyCode,
        // modifiers }) in the focused element.
        async press(key) {
            await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
            await send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
        },
        // Chooses `file` in the file input `selector`, as the file dialog would.
        async chooseFile(selector, file) {
            const { root } = await send('DOM.getDocument');
            const { nodeId } = await send('DOM.querySelector', { nodeId: root.nodeId, selector });
            await send('DOM.setFileInputFiles', { nodeId, files: [file] });
        },
        // Waits until the page has run all it was asked to, and its frames
        // have laid out the reports they were given (a srcdoc loads after
        // the run that set it).
        async settle() {
            await tab.waitFor(`document.body.dataset.state === 'ready'`, 'finish its runs');
            await tab.waitFor(`[...document.querySelectorAll('iframe')].every(frame => !frame.srcdoc ||
                (frame.contentDocument.location.href === 'about:srcdoc' &&
                 frame.contentDocument.readyState === 'complete' && frame.contentDocument.body.childElementCount > 0))`,
                'show its reports');
        },
    };
    return tab;
}

// --- Checks ---------------------------------------------------------------

let failures = 0;
let passes = 0;
function check(label, actual, expected) {
    const [want, got] = [expected, actual].map(value => JSON.stringify(value));
    if (want === got) {
        passes++;
        return;
    }
    failures++;
    // Long texts are shown from a little before where they first differ.
    let from = 0;
    while (from < want.length && want[from] === got[from]) from++;
    from = Math.max(0, from - 60);
    const near = text => (from > 0 ? '...' : '') + text.slice(from, from + 240);
    console.log(`FAIL ${label}\n  expected ${near(want)}\n  actual   ${near(got)}`);
}

const count = (text, what) => text.split(what).length - 1;

// What a tab's view shows, as an expression in the page: its runs' command
// lines, streams and exit status, and the files it offers for download.
const viewState = prefix => `(async () => {
    const downloads = {};
    for (const link of document.querySelectorAll('#${prefix}-downloads a'))
        downloads[link.download] = await (await fetch(link.href)).text();
    const steps = [...document.querySelectorAll('#${prefix}-output .step')].map(step => ({
        command: step.querySelector('.command').textContent,
        streams: step.querySelector('pre').textContent,
        failed: step.classList.contains('failed'),
        status: step.querySelector('.status') ? step.querySelector('.status').textContent : '',
    }));
    return { steps, downloads };
})()`;

// What the page shows after a run: the runs, the report and its cells as
// the browser laid them out, the editor's marked line and any notice.
const PAGE_STATE = `(async () => {
    const frame = document.getElementById('report');
    const cells = color => frame.contentDocument.querySelectorAll('td[bgcolor=' + color + ']').length;
    return {
        ...(await ${viewState('program')}),
        report: frame.srcdoc,
        red: frame.srcdoc ? cells('FF0000') : 0,
        yellow: frame.srcdoc ? cells('FFFF00') : 0,
        explanation: Boolean(frame.srcdoc && frame.contentDocument.querySelector('h3#explanation')),
        highlighted: [...document.querySelectorAll('#gutter .error')].map(line => line.textContent),
        notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
    };
})()`;

// Follows the first link `selector` finds in the frame `id`'s report: a link
// to a part of the report scrolls the frame there (its address stays the
// srcdoc's, the page not loaded into it), and only the frame: the page
// stays where it was. Gives the frame's address, the link's target, whether
// the target is in view, and whether the page stayed and the headings of
// the target's table are in view above it.
async function followLink(tab, id, selector) {
    const frame = `document.getElementById('${id}').contentWindow`;
    const target = await tab.evaluate(`(() => {
        window.pageBefore = window.scrollY;
        const link = ${frame}.document.querySelector('${selector}');
        link.click();
        return link.getAttribute('href').slice(1);
    })()`);
    await new Promise(resolve => setTimeout(resolve, 100));
    return tab.evaluate(`(() => {
        const frame = ${frame};
        const place = frame.document.getElementById('${target}');
        const top = place ? place.getBoundingClientRect().top : -1;
        const table = place && place.closest('table');
        const headings = table && table.tHead;
        const headingsShown = !headings || (headings.getBoundingClientRect().top >= 0 &&
            headings.getBoundingClientRect().bottom <= top + 1);
        return [frame.location.href, '${target}', frame.scrollY > 0 && top >= 0 && top < frame.innerHeight,
            window.scrollY === window.pageBefore && headingsShown];
    })()`);
}

// The native programs run with the command lines the page shows, in order,
// each on the files the ones before it wrote.
function nativeSteps(steps, files) {
    return steps.map(step => {
        const [name, ...args] = step.command.split(' ');
        const result = nativeRun(native, name, args, files);
        files = result.files;
        return { result, files };
    });
}

// The example links, which open the report as the simulator writes it
// without options, unless they ask for the explanation; and a click on a run
// button on a page opened without one, where "Explain red cells" is on.
const RUNS = [
    { address: '?example=hazard&run=plain', simulator: 'tavrin', explain: false },
    { address: '?example=hazard&run=forwarding', simulator: 'tavrin-fwd', explain: false },
    { address: '?example=hazard&run=plain&explain=1', simulator: 'tavrin', explain: true },
    { address: '?example=hazard', click: 'run-forwarding', simulator: 'tavrin-fwd', explain: true },
];

async function exampleLinks(tab, base) {
    const source = fs.readFileSync(path.join(examples, 'hazard.asm'));
    for (const { address, click, simulator, explain } of RUNS) {
        await tab.open(`${base}${address}`);
        await tab.settle();
        if (click) {
            await tab.evaluate(`document.getElementById('${click}').click()`);
            await tab.settle();
        }
        const page = await tab.evaluate(PAGE_STATE);
        const label = address + (click ? `, ${click} clicked` : '');
        check(`${label}: programs run`, page.steps.map(step => step.command.split(' ')[0]), ['assembler', simulator]);
        if (page.steps.length !== 2) continue;
        const [assembled, simulated] = nativeSteps(page.steps, { 'hazard.asm': source });
        const args = page.steps[1].command.split(' ');
        const report = args[args.length - 1];
        const summary = args.includes('--summary') ? args[args.indexOf('--summary') + 1] : null;
        // With the step view, the run is also written cycle by cycle, and
        // the assembler writes the listing; the run is also a value change dump.
        const cycles = args[args.indexOf('--cycles') + 1];
        const dump = args[args.indexOf('--vcd') + 1];
        check(`${label}: the options`, args.slice(1, -2), [
            ...(explain ? ['--explain', '--summary', summary] : []),
            '--cycles', cycles, '--vcd', dump, '--listing', 'hazard.lst',
        ]);
        check(`${label}: the report is the native one`, page.report, simulated.files[report].toString());
        check(`${label}: streams`, page.steps.map(step => step.streams), [
            assembled.result.stdout.toString() + assembled.result.stderr.toString(),
            simulated.result.stdout.toString() + simulated.result.stderr.toString(),
        ]);
        const nativeReport = simulated.files[report].toString();
        check(`${label}: red cells`, page.red, count(nativeReport, 'bgcolor=FF0000'));
        check(`${label}: yellow cells`, page.yellow, count(nativeReport, 'bgcolor=FFFF00'));
        check(`${label}: the explanation in the report`, page.explanation, explain);
        check(`${label}: downloads`, page.downloads, {
            'hazard.hex': assembled.files['hazard.hex'].toString(),
            'hazard.lst': String(assembled.files['hazard.lst']),
            [report]: nativeReport,
            ...(summary ? { [summary]: String(simulated.files[summary]) } : {}),
            [cycles]: String(simulated.files[cycles]),
            [dump]: String(simulated.files[dump]),
        });
        check(`${label}: no notice`, page.notice, '');
        check(`${label}: the step view offered`,
            await tab.evaluate(`getComputedStyle(document.getElementById('views')).display !== 'none'`), true);
        if (explain) {
            // A source line the explanation names is shown in the editor,
            // the report left where it is.
            const pointed = await tab.evaluate(`(() => {
                const frame = document.getElementById('report').contentWindow;
                const link = frame.document.querySelector('#explanation ~ * a[href^="#line-"]');
                if (!link) return null;
                const before = frame.scrollY;
                link.click();
                const line = link.getAttribute('href').slice('#line-'.length);
                const marks = [...document.querySelectorAll('#marks .pointed')].map(mark => mark.dataset.at);
                const mark = document.querySelector('#marks .pointed');
                const box = mark && mark.getBoundingClientRect();
                const editor = document.getElementById('source').getBoundingClientRect();
                return [marks, [line], frame.scrollY === before, Boolean(box && box.top >= editor.top && box.bottom <= editor.bottom)];
            })()`);
            check(`${label}: a source line named in the explanation shown in the editor`, pointed && [pointed[0], pointed[2], pointed[3]],
                pointed && [pointed[1], true, true]);
        }
        if (explain && simulator === 'tavrin') {
            // The explanation's `cycle K` opens the step view at row K.
            const row = await tab.evaluate(`(() => {
                const link = document.getElementById('report').contentDocument.querySelector('#explanation ~ * a[href^="#cycle-"]');
                link.click();
                return link.getAttribute('href').slice('#cycle-'.length);
            })()`);
            check(`${label}: the explanation's link opens the step view at its row`, await tab.evaluate(`[
                document.getElementById('step').hidden, document.getElementById('step-cycle').textContent]`), [false, row]);
        }
        if (simulator === 'tavrin') check(`${label}: hazards show red`, page.red > 0, true);
        else check(`${label}: forwardings show yellow, no red`, [page.yellow > 0, page.red], [true, 0]);
        if (address === '?example=hazard&run=forwarding' && screenshot) {
            // The picture for the README: the program's code and the step
            // view at the first forwarding.
            await tab.evaluate(`(() => {
                document.getElementById('view-step').click();
                const slider = document.getElementById('step-slider');
                slider.value = 4;
                slider.dispatchEvent(new Event('input'));
                window.scrollTo(0, 0);
            })()`);
            const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
            fs.writeFileSync(screenshot, Buffer.from(data, 'base64'));
        }
    }
}

async function brokenSource(tab, base) {
    const broken = fs.readFileSync(path.join(__dirname, 'broken.asm'), 'utf8');
    await tab.open(`${base}?example=hazard`);
    await tab.settle();
    // Typed into the editor, then run from the keyboard (Ctrl+Enter).
    await tab.evaluate(`document.getElementById('source').focus(), document.getElementById('source').select()`);
    await tab.send('Input.insertText', { text: broken });
    await tab.press({ key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, modifiers: 2 });
    await tab.settle();
    const page = await tab.evaluate(PAGE_STATE);
    check('broken source: only the assembler runs', page.steps.map(step => step.command.split(' ')[0]), ['assembler']);
    if (page.steps.length !== 1) return;
    const command = page.steps[0].command.split(' ');
    const name = command[command.length - 2];
    const [assembled] = nativeSteps(page.steps, { [name]: broken });
    const stderr = assembled.result.stderr.toString();
    check('broken source: the assembler fails', [page.steps[0].failed, assembled.result.status], [true, 1]);
    check('broken source: its messages, as the program writes them', page.steps[0].streams,
        assembled.result.stdout.toString() + stderr);
    check('broken source: no report', page.report, '');
    // The location line FILE:LINE: names the line, when the assembler writes it.
    const place = stderr.split('\n').find(line => line.startsWith(`${name}:`));
    check('broken source: the line highlighted', page.highlighted, place ? [place.split(':')[1]] : []);
    // A program that assembles with warnings runs on; the lines the
    // warnings name are marked as warnings, none as an error.
    await runOn(tab, 'addi r1, r0, 2\nadd r1, r1, 1\nhalt\n', 'run-plain');
    const warned = await tab.evaluate(PAGE_STATE);
    const [assembledWarned] = nativeSteps(warned.steps, { 'program.asm': 'addi r1, r0, 2\nadd r1, r1, 1\nhalt\n' });
    const warnedLines = assembledWarned.result.stderr.toString().split('\n')
        .filter(line => /^program\.asm:\d+:/.test(line)).map(line => line.split(':')[1]);
    check('warnings: the run goes on, the warnings as the assembler writes them', [warned.steps.length,
        warned.steps[0].streams], [2, assembledWarned.result.stdout.toString() + assembledWarned.result.stderr.toString()]);
    check('warnings: their lines marked as warnings, none as an error', [
        await tab.evaluate(`[...document.querySelectorAll('#gutter .warning')].map(number => number.textContent)`),
        warned.highlighted], [warnedLines, []]);
    check('warnings: there is one to mark', warnedLines.length > 0 || !/warning/.test(assembledWarned.result.stderr), true);
}

async function tableLink(tab, base) {
    await tab.open(`${base}?example=cpu-run.tbl&run=cpu`);
    await tab.settle();
    const page = await tab.evaluate(`({
        command: document.querySelector('#table-output .command').textContent,
        report: document.getElementById('table-report').srcdoc,
        tabShown: !document.getElementById('panel-table').hidden,
    })`);
    const [name, ...args] = page.command.split(' ');
    check('?example=cpu-run.tbl&run=cpu: the converter', [name, page.tabShown], ['tbl2html-cpu', true]);
    const table = { 'cpu-run.tbl': fs.readFileSync(path.join(examples, 'cpu-run.tbl')) };
    const converted = nativeRun(native, name, args, table);
    check('?example=cpu-run.tbl&run=cpu: the table is the native one', page.report, converted.files[args[1]].toString());

    // A table chosen from disk, with the other converter and other sampling.
    const grid = path.join(__dirname, '../golden/tbl2html/sampling/grid.tbl');
    await tab.chooseFile('#table-file', grid);
    await tab.waitFor(`document.getElementById('table-example').value === ''`, 'take the file');
    await tab.evaluate(`(() => {
        document.getElementById('converter-tbl2html').checked = true;
        document.getElementById('period').value = '2.5';
        document.getElementById('start').value = '0';
        document.getElementById('convert').click();
    })()`);
    await tab.settle();
    const converted2 = await tab.evaluate(`({
        command: document.querySelector('#table-output .command').textContent,
        report: document.getElementById('table-report').srcdoc,
    })`);
    check('a table from disk: the command', converted2.command, 'tbl2html grid.tbl grid.html 2.5 0');
    const native2 = nativeRun(native, 'tbl2html', ['grid.tbl', 'grid.html', '2.5', '0'], {
        'grid.tbl': fs.readFileSync(grid),
    });
    check('a table from disk: the table is the native one', converted2.report, native2.files['grid.html'].toString());

    // A file whose name begins with '-' is handed on after '--', as a shell
    // user would write it, or the converter would refuse it as an option.
    const dashed = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'dashed-')), '-cpu-run.tbl');
    fs.copyFileSync(path.join(examples, 'cpu-run.tbl'), dashed);
    await tab.evaluate(`(() => {
        const select = document.getElementById('table-example');
        select.value = 'cpu-run.tbl';
        select.dispatchEvent(new Event('change'));
    })()`);
    await tab.chooseFile('#table-file', dashed);
    await tab.waitFor(`document.getElementById('table-example').value === ''`, 'take the file');
    await tab.evaluate(`document.getElementById('convert').click()`);
    await tab.settle();
    const converted3 = await tab.evaluate(`({
        command: document.querySelector('#table-output .command').textContent,
        report: document.getElementById('table-report').srcdoc,
    })`);
    check('a table from disk named -cpu-run.tbl: the command', converted3.command,
        'tbl2html -- -cpu-run.tbl -cpu-run.html 2.5 0');
    const native3 = nativeRun(native, 'tbl2html', ['--', '-cpu-run.tbl', '-cpu-run.html', '2.5', '0'], {
        '-cpu-run.tbl': fs.readFileSync(dashed),
    });
    check('a table from disk named -cpu-run.tbl: the table is the native one', converted3.report,
        native3.files['-cpu-run.html'].toString());
}

// What the checker tab shows: the runs, the report and its marked cells.
const CHECK_STATE = `(async () => {
    const frame = document.getElementById('check-report');
    const marked = frame.srcdoc ? [...frame.contentDocument.querySelectorAll('td.differs')] : [];
    return {
        ...(await ${viewState('check')}),
        tabShown: !document.getElementById('panel-check').hidden,
        report: frame.srcdoc,
        marked: marked.length,
        firstMarkedRow: marked.length ? marked[0].closest('tr').id : '',
    };
})()`;

// Tables from disk are chosen from here.
const disk = fs.mkdtempSync(path.join(os.tmpdir(), 'tables-'));
fs.copyFileSync(path.join(examples, 'cpu-run.tbl'), path.join(disk, '-cpu-run.tbl'));
fs.copyFileSync(path.join(__dirname, '../golden/tbl2html/sampling/grid.tbl'), path.join(disk, 'grid.tbl'));
fs.copyFileSync(path.join(examples, 'cpu-run.vcd'), path.join(disk, 'cpu-run.vcd'));

// The example tables' links, each checked against its program with the
// options examples/README.md gives; and tables from disk against the
// editor's program, the tab reached by keyboard, with options set by hand:
// one that agrees, one without the stage columns (trouble, and no report).
const CHECKS = [
    {
        address: '?example=countdown-fault.tbl&run=check',
        files: ['countdown.asm', 'countdown-fault.tbl'],
        command: 'tavrin-check --forwarding --report countdown-check.html countdown.hex countdown-fault.tbl',
        status: 1,
    },
    {
        address: '?example=array-sum.tbl&run=check',
        files: ['array-sum.asm', 'array-sum.tbl'],
        command: 'tavrin-check --forwarding --report array-sum-check.html array-sum.hex array-sum.tbl',
        status: 0,
    },
    {
        address: '?example=cpu-run.tbl&run=check',
        files: ['cpu-run.asm', 'cpu-run.tbl'],
        command: 'tavrin-check --align order --report cpu-run-check.html cpu-run.hex cpu-run.tbl',
        status: 0,
    },
    {
        // A name that begins with "-" comes after "--".
        address: '?example=cpu-run',
        fromDisk: { align: 'order', period: '20' },
        files: ['cpu-run.asm', '-cpu-run.tbl'],
        command: 'tavrin-check --align order --period 20 --report cpu-run-check.html -- cpu-run.hex -cpu-run.tbl',
        status: 0,
    },
    {
        // A value change dump is checked where a table is.
        address: '?example=cpu-run',
        fromDisk: { align: 'order', period: '' },
        files: ['cpu-run.asm', 'cpu-run.vcd'],
        command: 'tavrin-check --align order --report cpu-run-check.html cpu-run.hex cpu-run.vcd',
        status: 0,
    },
    {
        address: '?example=countdown',
        fromDisk: { align: '', period: '' },
        files: ['countdown.asm', 'grid.tbl'],
        command: 'tavrin-check --report countdown-check.html countdown.hex grid.tbl',
        status: 2,
    },
];

async function checkerTab(tab, base) {
    for (const { address, fromDisk, files, command, status } of CHECKS) {
        await tab.open(`${base}${address}`);
        await tab.settle();
        const label = address + (fromDisk ? `, ${files[1]} from disk` : '');
        if (fromDisk) {
            // Left from the first tab wraps around to the last.
            await tab.evaluate(`document.getElementById('tab-program').focus()`);
            await tab.press({ key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 });
            // An example table chosen first sets another program and
            // forwarding; the table from disk takes the editor's program,
            // with the checker's defaults, and says so.
            await tab.evaluate(`(() => {
                const select = document.getElementById('check-example');
                select.value = 'countdown-fault.tbl';
                select.dispatchEvent(new Event('change'));
            })()`);
            await tab.chooseFile('#check-file', path.join(disk, files[1]));
            await tab.waitFor(`document.getElementById('check-example').value === ''`, 'take the file');
            check(`${label}: the editor's program, without forwarding, said`, await tab.evaluate(`[
                document.getElementById('check-program').value, document.getElementById('check-forwarding').checked,
                document.getElementById('check-against').textContent]`), ['', false,
                `Checks ${files[1]} (from disk) against the editor's program, ${files[0]}, run on the pipeline model without forwarding.`]);
            await tab.evaluate(`(() => {
                document.getElementById('check-align').value = '${fromDisk.align}';
                document.getElementById('check-period').value = '${fromDisk.period}';
                document.getElementById('check').click();
            })()`);
            await tab.settle();
        }
        const page = await tab.evaluate(CHECK_STATE);
        check(`${label}: the tab, the programs`, [page.tabShown, page.steps.map(step => step.command.split(' ')[0])],
            [true, ['assembler', 'tavrin-check']]);
        if (page.steps.length !== 2) continue;
        // The checker is given the program's listing, to name source lines.
        const program = files[0].replace(/\.asm$/, '');
        check(`${label}: the command`, page.steps[1].command, command.replace('--report', `--listing ${program}.lst --report`));
        const inputs = Object.fromEntries(files.map((file, index) =>
            [file, fs.readFileSync(path.join(index === 1 && fromDisk ? disk : examples, file))]));
        const [, checked] = nativeSteps(page.steps, inputs);
        const stdout = checked.result.stdout.toString();
        check(`${label}: status`, [checked.result.status, page.steps[1].status], [status, status ? `exit status ${status}` : '']);
        check(`${label}: streams`, page.steps[1].streams, stdout + checked.result.stderr.toString());
        check(`${label}: the first line`, stdout.split(' ')[0], ['same:', 'differs:', ''][status]);
        // The report is named after the program, NAME-check.html.
        const name = command.split(' ')[command.split(' ').indexOf('--report') + 1];
        const nativeReport = checked.files[name] ? checked.files[name].toString() : '';
        check(`${label}: the report is the native one`, page.report, nativeReport);
        check(`${label}: the download`, page.downloads, nativeReport ? { [name]: nativeReport } : {});
        // The first differing cell marked is in the row the first line names.
        const first = /first at cycle (\d+)/.exec(stdout);
        check(`${label}: marked cells`, [page.marked, page.firstMarkedRow],
            [count(nativeReport, '<td class="differs"'), first ? `cycle-${first[1]}` : '']);
        if (status !== 1) continue;
        check(`${label}: a difference marked`, page.marked > 0, true);
        check(`${label}: the summary's link leads to the first difference, in the frame`,
            await followLink(tab, 'check-report', 'a#first'), ['about:srcdoc', `cycle-${first && first[1]}`, true, true]);
    }
}

// Puts `text` into the editor as typed, then clicks the button `id` and
// waits for the runs.
async function runOn(tab, text, id) {
    await tab.evaluate(`(() => {
        const source = document.getElementById('source');
        source.value = ${JSON.stringify(text)};
        source.dispatchEvent(new Event('input'));
        document.getElementById('${id}').click();
    })()`);
    await tab.settle();
}

// --- Never a stale result ---------------------------------------------------

// Whether a result area shows a result that is out of date: a report frame
// that still holds a report without data-stale="true".
const stale = id => `(() => {
    const frame = document.getElementById('${id}');
    return !frame.srcdoc || frame.dataset.stale === 'true';
})()`;

async function staleResults(tab, base) {
    // A table picked again after an edit on disk is read again: the
    // picker is cleared after reading, so that the same file is a change.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'again-'));
    const again = path.join(folder, 'again.tbl');
    const original = fs.readFileSync(path.join(examples, 'cpu-run.tbl'), 'utf8');
    fs.writeFileSync(again, original);
    const program = { 'cpu-run.asm': fs.readFileSync(path.join(examples, 'cpu-run.asm')) };
    await tab.open(`${base}?example=cpu-run`);
    await tab.settle();
    await tab.evaluate(`document.getElementById('tab-check').click()`);
    const checkAgain = async () => {
        await tab.evaluate(`(() => {
            document.getElementById('check-program').value = 'cpu-run.asm';
            document.getElementById('check-align').value = 'order';
            document.getElementById('check').click();
        })()`);
        await tab.settle();
        return tab.evaluate(CHECK_STATE);
    };
    const nativeCheck = (page, table) => {
        const [, checked] = nativeSteps(page.steps, { ...program, 'again.tbl': table });
        return checked.result.stdout.toString() + checked.result.stderr.toString();
    };
    await tab.chooseFile('#check-file', again);
    await tab.waitFor(`document.getElementById('check-example').value === ''`, 'take the file');
    check('a table from disk: its name shown', await tab.evaluate(`document.getElementById('check-file-name').textContent`),
        'again.tbl');
    let page = await checkAgain();
    check('a table from disk: checked', page.steps.length === 2 && page.steps[1].streams, nativeCheck(page, original));
    const edited = original.replaceAll('280300002011 a40800001005', '280300002022 a40800001005');
    fs.writeFileSync(again, edited);
    // Changed on disk and not chosen again: the run must not show what the
    // old bytes gave.
    page = await checkAgain();
    check('a table changed on disk: no result of the old bytes',
        page.steps.length === 2 && page.steps[1].streams === nativeCheck(page, original), false);
    await tab.chooseFile('#check-file', again);
    await tab.waitFor(`document.getElementById('check-file-name').textContent === 'again.tbl'`, 'take the file again');
    page = await checkAgain();
    check('the same table chosen again after an edit: its new bytes checked',
        page.steps.length === 2 && page.steps[1].streams, nativeCheck(page, edited));
    check('the same table chosen again after an edit: it differs', page.steps.length === 2 &&
        page.steps[1].streams.startsWith('differs:'), true);
    // The same in the converter's tab, whose picker is the same.
    await tab.evaluate(`document.getElementById('tab-table').click()`);
    fs.writeFileSync(again, original);
    await tab.chooseFile('#table-file', again);
    await tab.waitFor(`document.getElementById('table-file-name').textContent === 'again.tbl'`, 'take the file');
    const converted = async () => {
        await tab.evaluate(`document.getElementById('convert').click()`);
        await tab.settle();
        return tab.evaluate(`document.getElementById('table-report').srcdoc`);
    };
    const nativeTable = table =>
        nativeRun(native, 'tbl2html', ['again.tbl', 'again.html', '20', '30'], { 'again.tbl': table })
            .files['again.html'].toString();
    await tab.evaluate(`document.getElementById('converter-tbl2html').checked = true`);
    check('a table from disk converted', await converted(), nativeTable(original));
    fs.writeFileSync(again, edited);
    await tab.chooseFile('#table-file', again);
    await tab.waitFor(`document.getElementById('table-file-name').textContent === 'again.tbl'`, 'take the file again');
    check('the same table chosen again after an edit: converted anew', await converted(), nativeTable(edited));
    fs.rmSync(folder, { recursive: true, force: true });

    // Any change of input leaves no report that looks current.
    await tab.open(`${base}?example=hazard&run=plain`);
    await tab.settle();
    check('a run: its report current', await tab.evaluate(stale('report')), false);
    const changes = [
        ['an edit', `(() => {
            const source = document.getElementById('source');
            source.focus();
            source.setSelectionRange(source.value.length, source.value.length);
        })()`, 'insert'],
        ['another example', `(() => {
            const select = document.getElementById('example');
            select.value = 'countdown.asm';
            select.dispatchEvent(new Event('change'));
        })()`],
        ['"Explain red cells" turned on', `document.getElementById('explain').click()`],
    ];
    for (const [what, change, insert] of changes) {
        await tab.evaluate(`document.getElementById('run-plain').click()`);
        await tab.settle();
        await tab.evaluate(change);
        if (insert) await tab.send('Input.insertText', { text: '\n' });
        check(`after ${what}: the report out of date`, await tab.evaluate(stale('report')), true);
        await tab.evaluate(`document.getElementById('run-plain').click()`);
        await tab.settle();
        check(`after ${what} and a run: the report current`, await tab.evaluate(stale('report')), false);
    }
    // An assembler error leaves no report of the program before it.
    await runOn(tab, 'bogus r1\n', 'assemble');
    check('after an assembler error: no report', await tab.evaluate(`document.getElementById('report').srcdoc`), '');
    // A check in the third tab of the editor's program: editing it there
    // marks the check out of date; the first tab keeps its own result.
    await runOn(tab, fs.readFileSync(path.join(examples, 'countdown.asm'), 'utf8'), 'run-plain');
    await tab.evaluate(`(() => {
        document.getElementById('tab-check').click();
        const select = document.getElementById('check-example');
        select.value = 'countdown-fault.tbl';
        select.dispatchEvent(new Event('change'));
        document.getElementById('check-program').value = '';
        document.getElementById('check').click();
    })()`);
    await tab.settle();
    check('a check of the editor\'s program: current', await tab.evaluate(stale('check-report')), false);
    await tab.evaluate(`document.getElementById('tab-program').click()`);
    const own = await tab.evaluate(`[...document.querySelectorAll('#program-output .command')].map(c => c.textContent.split(' ')[0])`);
    check('back in the first tab: its own last result', own, ['assembler', 'tavrin']);
    await tab.evaluate(`(() => {
        const source = document.getElementById('source');
        source.value += '\\n';
        source.dispatchEvent(new Event('input'));
    })()`);
    check('the editor\'s program edited: its check out of date', await tab.evaluate(stale('check-report')), true);
    for (const [what, change] of [
        ['another option', `document.getElementById('check-forwarding').click()`],
        ['another table', `(() => {
            const select = document.getElementById('check-example');
            select.value = 'cpu-run.tbl';
            select.dispatchEvent(new Event('change'));
        })()`],
    ]) {
        await tab.evaluate(`document.getElementById('check').click()`);
        await tab.settle();
        await tab.evaluate(change);
        check(`the check after ${what}: out of date`, await tab.evaluate(stale('check-report')), true);
    }

    // On a slow connection: the programs' scripts held back while the
    // student runs one example and then chooses another. What arrives for
    // the first is dropped, never shown beside the second.
    await tab.send('Network.enable');
    await tab.send('Network.setCacheDisabled', { cacheDisabled: true });
    await tab.send('Fetch.enable', { patterns: [{ urlPattern: '*/programs/*' }] });
    const held = [];
    let releasing = false;
    const stopHolding = tab.browser.listen('Fetch.requestPaused', (paused, session) => {
        if (session !== tab.sessionId) return;
        if (releasing) tab.send('Fetch.continueRequest', { requestId: paused.requestId }).catch(() => {});
        else held.push(paused);
    });
    await tab.open(`${base}?example=hazard`);
    await tab.evaluate(`document.getElementById('run-plain').click()`);
    await tab.waitFor(`document.body.dataset.state === 'running'`, 'start the run');
    await tab.evaluate(`(() => {
        const select = document.getElementById('example');
        select.value = 'countdown.asm';
        select.dispatchEvent(new Event('change'));
    })()`);
    releasing = true;
    for (const { requestId } of held) await tab.send('Fetch.continueRequest', { requestId }).catch(() => {});
    await tab.settle();
    stopHolding();
    await tab.send('Fetch.disable');
    await tab.send('Network.setCacheDisabled', { cacheDisabled: false });
    check('a slow connection: the scripts were held', held.length > 0, true);
    check('a slow connection: the result for the example left is dropped', await tab.evaluate(`[
        document.getElementById('report').srcdoc, document.getElementById('views').hidden,
        /input changed while it ran/.test(document.getElementById('program-output').textContent),
        document.getElementById('example').value]`), ['', true, true, 'countdown.asm']);
}

// --- The student's work kept -----------------------------------------------

async function workKept(tab, base) {
    await tab.open(`${base}?example=hazard`);
    await tab.evaluate(`localStorage.clear()`);
    await tab.open(`${base}?example=hazard`);
    await tab.settle();
    const typed = 'addi r1, r0, 5\naddi r2, r1, 1\nhalt\n';
    const type = async text => {
        await tab.evaluate(`document.getElementById('source').focus(), document.getElementById('source').select()`);
        await tab.send('Input.insertText', { text });
    };
    const runPlain = async () => {
        await tab.evaluate(`document.getElementById('run-plain').click()`);
        await tab.settle();
        return tab.evaluate(PAGE_STATE);
    };
    const shown = () => tab.evaluate(`({
        text: document.getElementById('source').value,
        name: document.getElementById('program-name').value,
        restore: document.getElementById('restore').hidden ? '' : document.getElementById('restore').textContent,
        example: document.getElementById('example').value,
    })`);
    check('an unchanged example: named after it', (await shown()).name, 'hazard.asm');
    await type(typed);
    check('a program typed: named program.asm', (await shown()).name, 'program.asm');
    let page = await runPlain();
    const named = name => [
        `assembler --where --listing ${name}.lst ${name}.asm ${name}.hex`,
        `tavrin --explain --summary ${name}.json --cycles ${name}-cycles.json --vcd ${name}.vcd --listing ${name}.lst ${name}.hex ${name}.html`,
    ];
    check('a program typed: its name in every command line', page.steps.map(step => step.command), named('program'));
    check('a program typed: its downloads', Object.keys(page.downloads).sort(),
        ['program.hex', 'program.html', 'program.json', 'program-cycles.json', 'program.lst', 'program.vcd'].sort());
    check('a program typed: the report is the native one', page.report,
        nativeSteps(page.steps, { 'program.asm': typed })[1].files['program.html'].toString());
    check('a program typed: the report\'s heading names it',
        await tab.evaluate(`document.getElementById('report').contentDocument.body.textContent.includes('program.hex')`), true);
    // Renamed: the result out of date, then every name follows.
    await tab.evaluate(`(() => {
        const field = document.getElementById('program-name');
        field.value = 'loop.asm';
        field.dispatchEvent(new Event('input'));
    })()`);
    check('renamed: the report out of date', await tab.evaluate(stale('report')), true);
    page = await runPlain();
    check('renamed: the new name in every command line', page.steps.map(step => step.command), named('loop'));
    let now;
    // A reload without an example brings the program back, with its name.
    await tab.open(base);
    await tab.settle();
    check('a reload: the program and its name kept, no example named', await shown(),
        { text: typed, name: 'loop.asm', restore: '', example: '' });
    // An example chosen over it keeps it, restorable.
    await tab.evaluate(`(() => {
        const select = document.getElementById('example');
        select.value = 'countdown.asm';
        select.dispatchEvent(new Event('change'));
    })()`);
    now = await shown();
    check('an example chosen over it: the example, and the program offered back', [now.text, now.example, now.restore],
        [fs.readFileSync(path.join(examples, 'countdown.asm'), 'utf8'), 'countdown.asm', 'Restore loop.asm']);
    // An edit of that example is kept under a name of its own.
    await tab.evaluate(`document.getElementById('source').focus()`);
    await tab.send('Input.insertText', { text: '; mine\n' });
    check('an example edited: a name of its own', (await shown()).name, 'program.asm');
    await tab.evaluate(`(() => {
        const select = document.getElementById('example');
        select.value = 'hazard.asm';
        select.dispatchEvent(new Event('change'));
    })()`);
    // A link to an example opens it, the student's work offered back.
    await tab.open(`${base}?example=fibonacci`);
    await tab.settle();
    now = await shown();
    check('a link to an example: the example', [now.text, now.name],
        [fs.readFileSync(path.join(examples, 'fibonacci.asm'), 'utf8'), 'fibonacci.asm']);
    check('a link to an example: the latest work offered back', now.restore, 'Restore program.asm');
    await tab.evaluate(`document.getElementById('restore').click()`);
    now = await shown();
    check('restored, no example named', [now.text.endsWith('; mine\n'), now.name, now.example], [true, 'program.asm', '']);
    const kept = await tab.evaluate(`JSON.parse(localStorage.getItem('tavrin-page:programs')).programs['loop.asm']`);
    check('both kept', kept, typed);
    // A name that is no file name runs nothing, and says why.
    await tab.evaluate(`(() => {
        const field = document.getElementById('program-name');
        field.value = 'my program.asm';
        field.dispatchEvent(new Event('input'));
    })()`);
    page = await runPlain();
    check('a bad name: nothing run', [page.steps.length, /cannot name the program/.test(
        await tab.evaluate(`document.getElementById('program-output').textContent`))], [0, true]);
    await tab.evaluate(`localStorage.clear()`);
}

// Every program kept until its student deletes it: examples edited after
// links, renames onto a taken name, two tabs on one program, a reload, a
// file opened from disk and the source downloaded, the list's own controls.
async function programsKept(tab, base) {
    await tab.open(`${base}?example=hazard`);
    await tab.evaluate(`localStorage.clear(), sessionStorage.clear()`);
    const text = name => fs.readFileSync(path.join(examples, name), 'utf8');
    const typeAtEnd = async (into, words) => {
        await into.evaluate(`(() => {
            const source = document.getElementById('source');
            source.focus();
            source.setSelectionRange(source.value.length, source.value.length);
        })()`);
        await into.send('Input.insertText', { text: words });
    };
    // Clicks what `selector` finds, if anything: a control missing fails
    // the checks after it, not the whole test.
    const click = (into, selector) => into.evaluate(`(() => {
        const found = document.querySelector(${JSON.stringify(selector)});
        if (found) found.click();
        return Boolean(found);
    })()`);
    const kept = into => into.evaluate(`JSON.parse(localStorage.getItem('tavrin-page:programs') || '{"programs":{}}').programs`);
    const listed = into => into.evaluate(`[...document.querySelectorAll('#kept-list tbody tr')].map(row => row.dataset.name)`);
    const editor = into => into.evaluate(`({ text: document.getElementById('source').value,
        name: document.getElementById('program-name').value, example: document.getElementById('example').value,
        said: (document.getElementById('kept-notice') || {}).textContent || '' })`);
    // Three examples edited after their links: all three listed, each opened.
    for (const name of ['hazard', 'countdown', 'fibonacci']) {
        await tab.open(`${base}?example=${name}`);
        await tab.settle();
        await typeAtEnd(tab, `; mine, from ${name}
`);
    }
    check('three examples edited: all three kept and listed', [Object.keys(await kept(tab)).sort(), (await listed(tab)).sort()],
        [['program-2.asm', 'program-3.asm', 'program.asm'], ['program-2.asm', 'program-3.asm', 'program.asm']]);
    await click(tab, `#kept-list tr[data-name="program.asm"] button.open`);
    let now = await editor(tab);
    check('the list opens a program', [now.name, now.text, now.example], ['program.asm', `${text('hazard.asm')}; mine, from hazard
`, '']);
    // A reload brings back the edit, and runs nothing; the link followed
    // anew opens the example.
    await tab.open(`${base}?example=countdown&run=plain`);
    await tab.settle();
    await typeAtEnd(tab, '; edited after the link\n');
    const editedName = (await editor(tab)).name;
    await tab.reload();
    await tab.settle();
    now = await editor(tab);
    check("a reload after the link's example was edited: the edit, not run", [now.name, now.text.endsWith('; edited after the link\n'),
        await tab.evaluate(`document.querySelectorAll('#program-output .step').length`)], [editedName, true, 0]);
    await tab.open(`${base}?example=countdown&run=plain`);
    await tab.settle();
    now = await editor(tab);
    check('the link followed anew: its example, run', [now.name, now.text, await tab.evaluate(`document.querySelectorAll('#program-output .step').length`)],
        ['countdown.asm', text('countdown.asm'), 2]);
    // A rename onto a kept name replaces nothing: by the Name field, and in
    // the list; both say why.
    await click(tab, `#kept-list tr[data-name="program-2.asm"] button.open`);
    const before = await kept(tab);
    await tab.evaluate(`(() => {
        const field = document.getElementById('program-name');
        field.value = 'program.asm';
        field.dispatchEvent(new Event('input'));
    })()`);
    now = await editor(tab);
    check('renamed by the Name field onto a kept name: nothing replaced, said', [await kept(tab), /another kept program/.test(now.said)],
        [before, true]);
    await tab.evaluate(`document.getElementById('run-plain').click()`);
    await tab.settle();
    check('...and nothing run under that name', [await tab.evaluate(`document.querySelectorAll('#program-output .step').length`),
        /name of another kept program/.test(await tab.evaluate(`document.getElementById('program-output').textContent`))], [0, true]);
    const renameInList = async (from, to) => tab.evaluate(`(() => {
        document.querySelector('#kept-list tr[data-name="${from}"] button.rename')?.click();
        const field = document.querySelector('#kept-list tr[data-name="${from}"] input');
        if (!field) return;
        field.value = '${to}';
        field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    })()`);
    await renameInList('program-3.asm', 'program.asm');
    check('renamed in the list onto a kept name: nothing replaced, said', [await kept(tab),
        /another kept program/.test((await editor(tab)).said)], [before, true]);
    await renameInList('program-3.asm', 'fib.asm');
    check('renamed in the list to a free name', Object.keys(await kept(tab)).includes('fib.asm') &&
        !Object.keys(await kept(tab)).includes('program-3.asm'), true);
    // Deleted, and back by Undo.
    await click(tab, `#kept-list tr[data-name="fib.asm"] button.delete`);
    check('deleted', Object.keys(await kept(tab)).includes('fib.asm'), false);
    await click(tab, `#kept-notice button`);
    check('deleted, then undone: kept again as it was', (await kept(tab))['fib.asm'], before['program-3.asm']);
    // Whether the browser keeps them for good is said; and when it refuses
    // to keep one (its storage full), that too, where the student types.
    check('the storage asked to last, and the answer said', await tab.evaluate(`document.getElementById('storage-state').textContent !== ''`), true);
    await tab.evaluate(`(() => {
        window.setItemBefore = Storage.prototype.setItem;
        Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    })()`);
    await typeAtEnd(tab, '; not kept\n');
    now = await editor(tab);
    check('the storage full: said where the student types', /keeps nothing now/.test(now.said) && now.said.includes(now.name), true);
    await tab.evaluate(`Storage.prototype.setItem = window.setItemBefore`);

    // Two tabs on one program: both texts kept, the later under a new name,
    // and said in both tabs.
    await click(tab, `#kept-list tr[data-name="program.asm"] button.open`);
    const other = await openTab(tab.browser);
    await other.open(base);
    await other.settle();
    await click(other, `#kept-list tr[data-name="program.asm"] button.open`);
    await typeAtEnd(tab, '; first tab\n');
    const told = async (into, pattern) => {
        await into.waitFor(`${pattern}.test((document.getElementById('kept-notice') || {}).textContent)`, 'say it').catch(() => {});
        return into.evaluate(`${pattern}.test((document.getElementById('kept-notice') || {}).textContent)`);
    };
    check('two tabs: the second tab told of the first one\'s edit', await told(other, '/Another tab changed program.asm/'), true);
    await typeAtEnd(other, '; second tab\n');
    check('two tabs: the first tab told where the other text is kept', await told(tab, '/Another tab changed program.asm too/'), true);
    const both = await kept(tab);
    const second = await editor(other);
    check("two tabs: the first tab's text kept under the name", both['program.asm'].endsWith('; first tab\n'), true);
    check('two tabs: the later text kept under a new name, said there', [second.name !== 'program.asm',
        both[second.name] === second.text, second.text.endsWith('; second tab\n'), second.said.includes(second.name)], [true, true, true, true]);
    await other.close();

    // An .asm from disk opens as a kept program, under a free variant of
    // its name where that is taken; the source downloads as NAME.asm.
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'asm-'));
    const file = path.join(folder, 'program.asm');
    fs.writeFileSync(file, 'addi r1, r0, 7\nhalt\n');
    const keptBefore = Object.keys(await kept(tab));
    await tab.chooseFile('#open-file', file);
    await tab.waitFor(`document.getElementById('source').value === 'addi r1, r0, 7\\nhalt\\n'`, 'open the file');
    now = await editor(tab);
    check('an .asm from disk: a kept program of a free name, said', [keptBefore.includes('program.asm'),
        !keptBefore.includes(now.name) && /^program-\d+\.asm$/.test(now.name), (await kept(tab))[now.name], /opened as/.test(now.said)],
        [true, true, 'addi r1, r0, 7\nhalt\n', true]);
    const saved = path.join(folder, 'downloads');
    fs.mkdirSync(saved);
    await tab.browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: saved, eventsEnabled: true });
    const done = new Promise(resolve => {
        const stop = tab.browser.listen('Browser.downloadProgress', progress => {
            if (progress.state !== 'inProgress') stop(), resolve(progress.state);
        });
    });
    await tab.evaluate(`document.getElementById('download-source').click()`);
    check('the source downloaded', [await done, fs.readdirSync(saved), fs.readFileSync(path.join(saved, now.name), 'utf8')],
        ['completed', [now.name], 'addi r1, r0, 7\nhalt\n']);
    await tab.browser.send('Browser.setDownloadBehavior', { behavior: 'default' });
    fs.rmSync(folder, { recursive: true, force: true });

    // Shared by a link: the source in the fragment, compressed. Opened in
    // another tab, where its name is taken by another text, it is kept
    // under a free variant, replacing none; a reload adds none.
    const shared = 'addi r1, r0, 3 # shared\nhalt\n';
    await tab.evaluate(`document.getElementById('new-program').click()`);
    await tab.send('Input.insertText', { text: shared });
    await tab.evaluate(`(() => {
        const field = document.getElementById('program-name');
        field.value = 'loop.asm';
        field.dispatchEvent(new Event('input'));
    })()`);
    await click(tab, '#share');
    await tab.waitFor(`(document.getElementById('share-link') || {}).value`, 'offer a link').catch(() => {});
    const link = await tab.evaluate(`(document.getElementById('share-link') || {}).value || ''`);
    check('a link to share: the page\'s own address, the program only in its fragment, compressed', [link.split('#')[0],
        /^#program=[A-Za-z0-9_-]+$/.test(link.slice(link.indexOf('#'))), link.includes('shared')], [base, true, false]);
    await typeAtEnd(tab, '; changed after sharing\n');
    const keptBeforeLink = await kept(tab);
    const opener = await openTab(tab.browser);
    await opener.open(link || base);
    await opener.settle();
    await opener.waitFor(`document.getElementById('program-name').value.startsWith('loop-')`, 'open the shared program').catch(() => {});
    now = await editor(opener);
    const afterLink = await kept(opener);
    check('the link opened: a new kept program of a free variant of its name, said, none replaced', [now.name, now.text,
        afterLink[now.name], /opened from the link/.test(now.said), Object.entries(keptBeforeLink).every(([name, text]) => afterLink[name] === text)],
        ['loop-2.asm', shared, shared, true, true]);
    await opener.reload();
    await opener.settle();
    check('the link reloaded: the tab\'s program, no other kept', [(await editor(opener)).name, Object.keys(await kept(opener)).length],
        ['loop-2.asm', Object.keys(afterLink).length]);
    await opener.close();
    await tab.evaluate(`localStorage.clear(), sessionStorage.clear()`);
}

// Opened from disk, where a browser loads no ES module: the one script the
// modules are joined into runs the example link, the report the native one,
// and the step view follows it.
async function openedFromDisk(tab) {
    await tab.open(`file://${site}/index.html?example=hazard&run=plain`);
    await tab.settle();
    const page = await tab.evaluate(PAGE_STATE);
    check('from disk: the programs run', page.steps.map(step => step.command.split(' ')[0]), ['assembler', 'tavrin']);
    if (page.steps.length !== 2) return;
    const [, simulated] = nativeSteps(page.steps, { 'hazard.asm': fs.readFileSync(path.join(examples, 'hazard.asm')) });
    check('from disk: the report is the native one, no notice', [page.report, page.notice],
        [simulated.files['hazard.html'].toString(), '']);
    check('from disk: the step view', await tab.evaluate(`(() => {
        document.getElementById('view-step').click();
        document.getElementById('step-next-hazard').click();
        return [document.getElementById('step').hidden, document.querySelectorAll('[data-hazard]').length > 0];
    })()`), [false, true]);
}

// --- For every student ----------------------------------------------------

// The accessibility audit, run in the page as it stands (the reports in
// their frames are the programs' own bytes, and are left out): every serious
// or critical violation, as "rule: where".
const AXE = process.env.AXE || path.join(__dirname, '../../build-web/npm/node_modules/axe-core/axe.min.js');
async function violations(tab) {
    if (!(await tab.evaluate(`typeof axe === 'object'`))) await tab.evaluate(fs.readFileSync(AXE, 'utf8'));
    return tab.evaluate(`axe.run(document, { iframes: false, resultTypes: ['violations'] }).then(results =>
        results.violations.filter(found => found.impact === 'serious' || found.impact === 'critical')
            .flatMap(found => found.nodes.map(node => found.id + ': ' + node.target.join(' '))))`);
}

async function everyStudent(tab, base) {
    if (!fs.existsSync(AXE)) {
        check(`the accessibility audit is installed (${AXE}, by NEED_WEB=1 scripts/install-deps.sh)`, false, true);
        return;
    }
    await tab.open(`${base}?example=hazard`);
    await tab.evaluate(`localStorage.clear(), sessionStorage.clear()`);
    await tab.open(`${base}?example=hazard`);
    await tab.settle();
    check('audit: a first visit', await violations(tab), []);
    // Enter on Run: the run, and the focus still on Run.
    await tab.evaluate(`document.getElementById('run-plain').focus()`);
    const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 };
    await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', ...enter });
    await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
    await tab.waitFor(`document.body.dataset.state === 'running' || document.getElementById('report').srcdoc`, 'start the run');
    await tab.settle();
    check('Enter on Run: a run, the focus still on Run', await tab.evaluate(`[document.getElementById('report').srcdoc !== '',
        document.activeElement.id]`), [true, 'run-plain']);
    check('audit: a report', await violations(tab), []);
    // Every button is named in words.
    check('every button shown named in words', await tab.evaluate(`[...document.querySelectorAll('button')]
        .filter(button => button.getClientRects().length > 0).map(button => button.getAttribute('aria-label') || button.textContent.trim())
        .filter(name => !/[A-Za-z]{3}/.test(name))`), []);
    // The step view: the register table a table to a screen reader, with
    // its headings, and "differs" said in words beside the colour.
    // At each kind of row: the first, a hazard with its link, a memory row.
    const goTo = async what => tab.evaluate(`(() => {
        document.getElementById('view-step').click();
        document.getElementById('step-first').click();
        for (let n = 0; n < 300 && !(${what}); n++) document.getElementById('step-next').click();
        return ${what};
    })()`);
    for (const [what, where] of [['row 1', 'true'], ['a hazard', `document.querySelector('[data-hazard] a')`]]) {
        check(`the step view reaches ${what}`, await goTo(where) !== null, true);
        check(`audit: the step view at ${what}`, await violations(tab), []);
    }
    const { root } = await tab.send('DOM.getDocument');
    const { nodeId } = await tab.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#step-registers' });
    const table = [];
    for (const role of ['table', 'columnheader', 'rowheader', 'cell'])
        table.push((await tab.send('Accessibility.queryAXTree', { nodeId, role })).nodes.length);
    check('the register table is a table to a screen reader: 7 columns headed, 2 rows headed, their 14 cells and the corner', table, [1, 7, 2, 15]);
    check('the step view reaches registers that differ', await goTo(`document.querySelector('#step-registers td.differs')`) !== null, true);
    const differing = await tab.evaluate(`[...document.querySelectorAll('#step-registers td.differs')].map(cell => cell.textContent)`);
    check('differing registers said in words', differing.length > 0 && differing.every(text => /\u2260 differs$/.test(text)), true);
    // Out of date, and the list of programs open with a rename under way.
    await tab.evaluate(`document.getElementById('source').focus()`);
    await tab.send('Input.insertText', { text: '; mine\n' });
    await tab.evaluate(`(() => {
        document.getElementById('kept').open = true;
        document.querySelector('#kept-list button.rename').click();
    })()`);
    check('audit: out of date, the programs listed, a rename', await violations(tab), []);
    // The other tabs, with their results.
    await tab.open(`${base}?example=cpu-run.tbl&run=cpu`);
    await tab.settle();
    check('audit: a table converted', await violations(tab), []);
    await tab.open(`${base}?example=countdown-fault.tbl&run=check`);
    await tab.settle();
    check('audit: a check', await violations(tab), []);
    // A phone's width.
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 800, deviceScaleFactor: 1, mobile: false });
    await tab.open(`${base}?example=fibonacci&run=forwarding`);
    await tab.settle();
    check('the step view reaches a memory row', await goTo(`!document.getElementById('step-memory').hidden`), true);
    check('audit: the step view at a memory row, at a phone\'s width', await violations(tab), []);
    check('at a phone\'s width, with the programs listed and a link offered: nothing cut off', await tab.evaluate(`(() => {
        document.getElementById('kept').open = true;
        document.getElementById('share').click();
        return new Promise(resolve => setTimeout(() => resolve(document.documentElement.scrollWidth <= window.innerWidth), 200));
    })()`), true);
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 1100, height: 1000, deviceScaleFactor: 1, mobile: false });
    await tab.evaluate(`localStorage.clear(), sessionStorage.clear()`);
}

// --- Readable at any width, and the small faults ----------------------------

async function smallFaults(tab, base) {
    // A first run, served from here: the page, the assembler and a
    // simulator loaded, both run, the report laid out, in under half a second.
    await tab.open(`${base}?example=hazard&run=plain`);
    await tab.settle();
    const firstRun = await tab.evaluate(`performance.now()`);
    console.log(`first run: ${firstRun.toFixed(0)} ms from the address opened to the report shown`);
    check('a first run in under half a second', firstRun < 500, true);

    // Compressed bodies for a client that accepts them, plain for one that
    // does not.
    const file = 'programs/assembler.js';
    const onDisk = fs.readFileSync(path.join(site, file));
    for (const accept of ['gzip, deflate', '']) {
        const got = await new Promise((resolve, reject) => {
            http.get(`${base}${file}`, { headers: accept ? { 'Accept-Encoding': accept } : {} }, response => {
                const parts = [];
                response.on('data', part => parts.push(part));
                response.on('end', () => resolve({ encoding: response.headers['content-encoding'] || '', body: Buffer.concat(parts) }));
            }).on('error', reject);
        });
        const body = got.encoding === 'gzip' ? zlib.gunzipSync(got.body) : got.body;
        check(`the server, Accept-Encoding "${accept}": encoding, body`, [got.encoding, body.equals(onDisk)],
            [accept ? 'gzip' : '', true]);
        if (accept) check('the server: the body compressed smaller', got.body.length < onDisk.length / 2, true);
    }

    // A first visit says what to do, and shows no empty frame.
    await tab.open(`${base}`);
    await tab.evaluate(`localStorage.clear()`);
    await tab.open(`${base}`);
    await tab.settle();
    const firstVisit = () => tab.evaluate(`({
        guide: document.getElementById('program-guide').hidden ? '' : document.getElementById('program-guide').textContent,
        frame: !document.getElementById('report').hidden,
        icon: fetch(document.querySelector('link[rel=icon]').href).then(response => response.ok),
    })`);
    let visit = await firstVisit();
    check('a first visit: one line on what to do', /Press Run/.test(visit.guide.replace(/\s+/g, ' ')), true);
    check('a first visit: no empty frame', visit.frame, false);
    check('the icon', await tab.evaluate(`fetch(document.querySelector('link[rel=icon]').href).then(response => response.ok)`), true);
    await tab.evaluate(`document.getElementById('run-plain').click()`);
    await tab.settle();
    visit = await firstVisit();
    check('after a run: the guide gone, the report shown', [visit.guide, visit.frame], ['', true]);

    // A bad link says what is wrong and what a link can name; the next good
    // run clears it.
    for (const [address, wanted] of [
        ['?example=bogus', [/no example named "bogus"/, /hazard, /, /cpu-run\.tbl/]],
        ['?example=hazard&run=bogus', [/"run=bogus" is no run of hazard\.asm: run=plain or run=forwarding/]],
        ['?example=cpu-run.tbl&run=bogus', [/run=plain or run=cpu or run=check/]],
        ['?run=plain', [/needs the example/]],
        ['?example=hazard&explain=yes', [/explain=1/]],
    ]) {
        await tab.open(`${base}${address}`);
        await tab.settle();
        const page = await tab.evaluate(PAGE_STATE);
        check(`${address}: the notice says why`, wanted.map(pattern => pattern.test(page.notice)), wanted.map(() => true));
        check(`${address}: nothing run`, page.steps.length, 0);
    }
    await tab.evaluate(`document.getElementById('run-plain').click()`);
    await tab.settle();
    check('a good run after a bad link: the notice cleared', (await tab.evaluate(PAGE_STATE)).notice, '');

    // "1 word".
    await runOn(tab, 'halt\n', 'assemble');
    check('one word', await tab.evaluate(`document.querySelector('#program-output .note').textContent`), 'program.hex: 1 word');

    // In a narrow window: the editor and the output wrap, cutting nothing
    // off, and each line number stands beside its line.
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 420, height: 800, deviceScaleFactor: 1, mobile: false });
    const long = `# ${'a comment that goes on '.repeat(6)}\n  frob r1, r2 # ${'and on '.repeat(12)}\nhalt\n`;
    await runOn(tab, long, 'assemble');
    const narrow = await tab.evaluate(`(() => {
        const source = document.getElementById('source');
        const cut = element => element.scrollWidth > element.clientWidth + 1;
        const numbers = [...document.getElementById('gutter').children];
        const measured = [...document.getElementById('measure').children];
        return {
            editorCut: cut(source),
            outputCut: [...document.querySelectorAll('#program-output pre, #program-output .command')].some(cut),
            pageCut: document.documentElement.scrollWidth > window.innerWidth,
            wrapped: measured[0].offsetHeight > numbers[2].offsetHeight,
            numbersBesideLines: numbers.every((number, index) =>
                Math.abs(number.getBoundingClientRect().top - measured[index].getBoundingClientRect().top) < 1),
            errorLine: [...document.querySelectorAll('#gutter .error')].map(number => number.textContent),
        };
    })()`);
    check('a narrow window: nothing cut off, lines wrapped, numbers beside their lines', narrow,
        { editorCut: false, outputCut: false, pageCut: false, wrapped: true, numbersBesideLines: true, errorLine: ['2'] });
    // The report frame grows with the window.
    const frameHeight = async height => {
        await tab.send('Emulation.setDeviceMetricsOverride', { width: 1100, height, deviceScaleFactor: 1, mobile: false });
        return tab.evaluate(`document.getElementById('report').getBoundingClientRect().height`);
    };
    await tab.open(`${base}?example=hazard&run=plain`);
    await tab.settle();
    const [small, tall] = [await frameHeight(800), await frameHeight(1400)];
    check('the report frame grows with the window', tall - small >= 500, true);
    await frameHeight(1000);
}

// --- The step view ------------------------------------------------------------

const hex4 = value => (value >>> 0).toString(16).padStart(4, '0');

// What the step view must show in each row, from the native --cycles record
// alone (run with the listing, so that each stage names its source line):
// the stage boxes' pcs, the editor's marked lines, the hazard marks (EX
// reads a register that WB writes back, rd > 0), the pipeline's registers.
// A red hazard mark leads to the explanation entry of the cell it made red:
// the summary's hazard cause read in that row, of that register. A memory
// row shows the registers of the cycle row above it, whose EX made the
// access, and names that instruction, its line and the address.
function expectedSteps(cycles, causes) {
    // The reference's registers after as many instructions as the pipeline
    // has retired (an ok cell compared), none before the first.
    let retired = 0;
    const trace = cycles.reference.trace;
    const referenceAt = () => (retired > 0 ? trace[Math.min(retired, trace.length) - 1].registers.map(hex4) : Array(7).fill(''));
    return cycles.rows.map((row, index) => {
        const none = ['', '', '', ''];
        if (row.kind !== 'cycle') {
            const above = cycles.rows[index - 1];
            return { row: String(row.row), pcs: none, firstPcs: none, marks: [`${above.EX.line} MEM`], hazards: [],
                registers: above.registers.map(hex4), reference: referenceAt(), inView: true,
                memory: [above.EX.mnemonic, String(above.EX.line), String(row.address), !row.in_range, false] };
        }
        if (row.ok.compared) retired++;
        const stages = ['IF', 'ID', 'EX', 'WB'];
        const valid = stages.filter(stage => row[stage].valid);
        // A hazard: forwarded, a stale read that did no harm, or one that
        // did, which leads to the explanation of the red cell it caused.
        const hazards = row.hazards.map(({ register, forwarded }) => {
            const stale = row.stale_reads.find(read => read.register === register);
            const kind = forwarded ? 'forwarded' : stale && stale.harmless === true ? 'harmless' : 'stale';
            const read = (causes || []).filter(cause => cause.read_cycle === row.row && cause.register === register);
            const cause = read.find(entry => entry.kind === 'hazard') || read[0];
            return `${register} ${kind}${kind === 'stale' && cause && cause.cycle !== null ? ` #cycle-${cause.cycle}` : ''}`;
        });
        return {
            row: String(row.row),
            pcs: stages.map(stage => (row[stage].valid ? hex4(row[stage].pc) : '')),
            firstPcs: stages.map(stage => (row[stage].valid ? hex4(row[stage].pc) : '')),
            marks: valid.map(stage => `${row[stage].line} ${stage}`).sort(),
            hazards,
            registers: row.registers.map(hex4),
            reference: referenceAt(),
            inView: true,
            memory: null,
        };
    });
}

// What the step view shows, row after row, #step-next (or with `back`,
// #step-prev from the last row) pressed between them; a memory row's text
// as [the instruction, its line, the address, outside the loaded words,
// "undefined" in it].
const stepped = (back = false) => `(() => {
    const shown = [];
    const count = document.getElementById('step-slider').max;
    if (${back}) document.getElementById('step-last').click();
    for (let n = 0; n < count; n++) {
        const memory = document.getElementById('step-memory');
        const said = memory.textContent;
        const access = /the (\\w+) at [0-9a-f]{4}, line (\\d+) .* word (\\d+) /.exec(said);
        const cells = [...document.querySelectorAll('#step-registers tbody tr:first-child td')];
        shown.push({
            row: document.getElementById('step-cycle').textContent,
            pcs: ['IF', 'ID', 'EX', 'WB'].map(stage => document.querySelector('#step [data-stage="' + stage + '"]').dataset.pc),
            firstPcs: ['IF', 'ID', 'EX', 'WB'].map(stage => document.querySelector('[data-stage="' + stage + '"]').dataset.pc),
            marks: [...document.querySelectorAll('[data-line]')].map(mark => mark.dataset.line + ' ' + mark.dataset.stage).sort(),
            hazards: [...document.querySelectorAll('[data-hazard]')].map(mark => mark.dataset.register + ' ' + mark.dataset.hazard +
                (mark.querySelector('a') ? ' ' + mark.querySelector('a').getAttribute('href') : '')),
            registers: cells.map(cell => cell.dataset.value),
            reference: [...document.querySelectorAll('#step-registers tbody tr:last-child td')].map(cell => cell.dataset.value),
            inView: (() => {
                const editor = document.getElementById('source').getBoundingClientRect();
                return [...document.querySelectorAll('#marks [data-stage="EX"], #marks [data-stage="WB"], #marks [data-stage="MEM"]')]
                    .every(mark => mark.getBoundingClientRect().top >= editor.top && mark.getBoundingClientRect().bottom <= editor.bottom);
            })(),
            memory: memory.hidden ? null : [...(access ? access.slice(1) : []), /outside/.test(said), /undefined/.test(said)],
        });
        document.getElementById(${back} ? 'step-prev' : 'step-next').click();
    }
    return ${back} ? shown.reverse() : shown;
})()`;

async function stepThrough(tab, base) {
    for (const name of ['hazard', 'fibonacci']) {
        for (const run of ['plain', 'forwarding']) {
            const label = `the step view, ${name} ${run}`;
            await tab.open(`${base}?example=${name}&run=${run}&explain=1`);
            await tab.settle();
            const page = await tab.evaluate(PAGE_STATE);
            const [assembled, simulated] = nativeSteps(page.steps, { [`${name}.asm`]: fs.readFileSync(path.join(examples, `${name}.asm`)) });
            const args = page.steps[1].command.split(' ');
            const cycles = JSON.parse(simulated.files[args[args.indexOf('--cycles') + 1]]);
            const listing = assembled.files[`${name}.lst`].toString();
            check(`${label}: the cycles and the listing offered`, [`${name}.lst`, args[args.indexOf('--cycles') + 1]]
                .map(file => page.downloads[file] === (file.endsWith('.lst') ? listing : simulated.files[file].toString())), [true, true]);
            await tab.evaluate(`document.getElementById('view-step').click()`);
            check(`${label}: opens at row 1`, await tab.evaluate(`[document.getElementById('step-cycle').textContent, document.getElementById('report').hidden]`), ['1', true]);
            const summary = args.includes('--summary') ? JSON.parse(simulated.files[args[args.indexOf('--summary') + 1]]) : {};
            const expected = expectedSteps(cycles, summary.causes);
            check(`${label}: every row the same stepping backwards`, await tab.evaluate(stepped(true)), expected);
            const shown = await tab.evaluate(stepped());
            check(`${label}: every row as the --cycles record gives it`, shown, expected);
            if (name === 'fibonacci') check(`${label}: memory rows shown`, shown.some(row => row.memory), true);
            // Next and previous red cell and hazard: each row that has one,
            // from the first row on, or back from the last; then said.
            for (const [what, button, holds] of [
                ['red cell', 'red', row => row.kind === 'cycle' && row.ok.red],
                ['hazard', 'hazard', row => row.kind === 'cycle' && row.hazards.length > 0],
            ]) {
                const wanted = cycles.rows.filter((row, at) => at > 0 && holds(row)).map(row => String(row.row));
                const back = cycles.rows.filter((row, at) => at < cycles.rows.length - 1 && holds(row)).map(row => String(row.row)).reverse();
                const led = await tab.evaluate(`['next', 'prev'].map(way => {
                    document.getElementById(way === 'next' ? 'step-first' : 'step-last').click();
                    const rows = [];
                    for (let n = 0; n < 300; n++) {
                        const before = document.getElementById('step-cycle').textContent;
                        document.getElementById('step-' + way + '-${button}').click();
                        const after = document.getElementById('step-cycle').textContent;
                        if (after === before) break;
                        rows.push(after);
                    }
                    return [rows, /^No ${what} (after|before) row \\d+\\.$/.test(document.getElementById('step-said').textContent)];
                })`);
                check(`${label}: next ${what}, and previous, to each row that has one, then said`, led, [[wanted, true], [back, true]]);
                // The same by its key, on the slider.
                const key = button === 'red' ? 'r' : 'h';
                await tab.evaluate(`document.getElementById('step-first').click(), document.getElementById('step-slider').focus()`);
                await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code: `Key${key.toUpperCase()}`, text: key });
                await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: `Key${key.toUpperCase()}` });
                check(`${label}: next ${what} by its key`, await tab.evaluate(`document.getElementById('step-cycle').textContent`),
                    wanted.length > 0 ? wanted[0] : '1');
            }
            await tab.evaluate(`document.getElementById('step-last').click()`);
            check(`${label}: hazards drawn`, shown.some(row => row.hazards.length > 0), true);
            // A red mark's link shows its entry in the report.
            const linked = shown.find(row => row.hazards.some(hazard => hazard.includes('#cycle-')));
            if (linked) {
                const entry = await tab.evaluate(`(() => {
                    document.getElementById('step-slider').value = ${shown.indexOf(linked) + 1};
                    document.getElementById('step-slider').dispatchEvent(new Event('input'));
                    const link = document.querySelector('[data-hazard] a');
                    link.click();
                    const frame = document.getElementById('report');
                    const target = frame.contentDocument.getElementById(link.getAttribute('href').slice(1));
                    const top = target ? target.getBoundingClientRect().top : -1;
                    return [frame.hidden, top >= 0 && top < frame.contentWindow.innerHeight];
                })()`);
                check(`${label}: a hazard's link shows its explanation entry`, entry, [false, true]);
                await tab.evaluate(`(() => {
                    document.getElementById('view-step').click();
                    document.getElementById('step-last').click();
                })()`);
            }
            if (name === 'hazard' && run === 'forwarding') {
                // In a narrow window the view fits, a hazard mark in it.
                await tab.send('Emulation.setDeviceMetricsOverride', { width: 420, height: 800, deviceScaleFactor: 1, mobile: false });
                await tab.evaluate(`document.getElementById('step-slider').value = 4, document.getElementById('step-slider').dispatchEvent(new Event('input'))`);
                check(`${label}: in a narrow window, nothing cut off`, await tab.evaluate(`[
                    document.documentElement.scrollWidth <= window.innerWidth, document.querySelectorAll('[data-hazard]').length > 0]`), [true, true]);
                await tab.send('Emulation.setDeviceMetricsOverride', { width: 1100, height: 1000, deviceScaleFactor: 1, mobile: false });
                await tab.evaluate(`document.getElementById('step-slider').value = ${expected.length}, document.getElementById('step-slider').dispatchEvent(new Event('input'))`);
            }
            // Back by one, and by the arrow keys on the slider.
            await tab.evaluate(`document.getElementById('step-prev').click()`);
            await tab.evaluate(`document.getElementById('step-slider').focus()`);
            await tab.press({ key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 });
            check(`${label}: back by a button and a key`, await tab.evaluate(`document.getElementById('step-cycle').textContent`),
                expected[expected.length - 3].row);
            if (run === 'plain') {
                // A red ok cell of the report opens the step view at its row.
                const red = await tab.evaluate(`(() => {
                    document.getElementById('view-report').click();
                    const cell = document.getElementById('report').contentDocument.querySelector('td[bgcolor=FF0000]');
                    cell.click();
                    return cell.parentElement.cells[0].textContent;
                })()`);
                check(`${label}: a red cell opens its row`, await tab.evaluate(`[document.getElementById('step').hidden,
                    document.getElementById('step-cycle').textContent]`), [false, red]);
            }
            // An edit (a line inserted at the top) leaves the view out of
            // date, and no stage marks on lines that have moved, nor after
            // a step on.
            await tab.evaluate(`(() => {
                document.getElementById('step-slider').value = 4;
                document.getElementById('step-slider').dispatchEvent(new Event('input'));
                const source = document.getElementById('source');
                source.focus();
                source.setSelectionRange(0, 0);
            })()`);
            await tab.send('Input.insertText', { text: '\n' });
            const afterEdit = `[document.getElementById('step').dataset.stale, document.querySelectorAll('[data-line]').length]`;
            check(`${label}: after an edit, out of date, no marks`, await tab.evaluate(afterEdit), ['true', 0]);
            await tab.evaluate(`document.getElementById('step-next').click()`);
            check(`${label}: after an edit and a step on, still no marks`, await tab.evaluate(afterEdit), ['true', 0]);
        }
    }

    // A load and a store outside the words the program loads: their rows
    // name them, the same either way, and say how many words it loads.
    const outside = 'addi r1, r0, 40\nlw r2, r1, 0\nsw r1, r1, 1\nhalt\n';
    await runOn(tab, outside, 'run-plain');
    await tab.evaluate(`document.getElementById('view-step').click()`);
    const ranOutside = await tab.evaluate(PAGE_STATE);
    const outsideName = ranOutside.steps[0].command.split(' ').slice(-2)[0];
    const [, outsideRun] = nativeSteps(ranOutside.steps, { [outsideName]: outside });
    const outsideArgs = ranOutside.steps[1].command.split(' ');
    const outsideSummary = outsideArgs.includes('--summary') ? outsideRun.files[outsideArgs[outsideArgs.indexOf('--summary') + 1]] : null;
    const outsideCycles = JSON.parse(outsideRun.files[outsideArgs[outsideArgs.indexOf('--cycles') + 1]]);
    const outsideExpected = expectedSteps(outsideCycles, outsideSummary && JSON.parse(outsideSummary).causes);
    check('the step view, accesses outside the loaded words: every row, either way', [await tab.evaluate(stepped()),
        await tab.evaluate(stepped(true))], [outsideExpected, outsideExpected]);
    check('the step view, accesses outside the loaded words: a load and a store', outsideCycles.rows
        .filter(row => row.kind === 'memory' && !row.in_range).map(row => row.access), ['load', 'store']);
    check('the step view, accesses outside the loaded words: their count said', await tab.evaluate(`(() => {
        document.getElementById('step-slider').value = ${outsideCycles.rows.findIndex(row => row.kind === 'memory') + 1};
        document.getElementById('step-slider').dispatchEvent(new Event('input'));
        return document.getElementById('step-memory').textContent.includes('outside the ${outsideCycles.loaded_words} words the program loads');
    })()`), true);

    // A read of r1 before WB writes it, which does no harm (r1 is written
    // the value it holds): marked harmless, as --cycles has it.
    const harmless = 'addi r1, r1, 0\naddi r2, r1, 1\nhalt\n';
    await runOn(tab, harmless, 'run-plain');
    await tab.evaluate(`document.getElementById('view-step').click()`);
    const ranHarmless = await tab.evaluate(PAGE_STATE);
    const harmlessName = ranHarmless.steps[0].command.split(' ').slice(-2)[0];
    const [, harmlessRun] = nativeSteps(ranHarmless.steps, { [harmlessName]: harmless });
    const harmlessArgs = ranHarmless.steps[1].command.split(' ');
    const harmlessCycles = JSON.parse(harmlessRun.files[harmlessArgs[harmlessArgs.indexOf('--cycles') + 1]]);
    const harmlessSteps = await tab.evaluate(stepped());
    check('the step view, a harmless stale read: every row as --cycles gives it', harmlessSteps,
        expectedSteps(harmlessCycles, JSON.parse(harmlessRun.files[harmlessArgs[harmlessArgs.indexOf('--summary') + 1]]).causes));
    check('the step view, a harmless stale read: marked so', harmlessSteps.flatMap(row => row.hazards), ['1 harmless']);

    // A squash shown on the two stages a taken jump empties.
    await tab.open(`${base}?example=countdown&run=plain`);
    await tab.settle();
    await tab.evaluate(`document.getElementById('view-step').click()`);
    const squashes = await tab.evaluate(`(() => {
        const rows = [];
        for (let n = 0; n < Number(document.getElementById('step-slider').max); n++) {
            const squashed = ['IF', 'ID', 'EX', 'WB'].filter(stage =>
                document.querySelector('#step [data-stage="' + stage + '"]').classList.contains('squashed'));
            if (squashed.length) rows.push(document.getElementById('step-cycle').textContent + ' ' + squashed.join(' '));
            document.getElementById('step-next').click();
        }
        return rows;
    })()`);
    const countdown = await tab.evaluate(PAGE_STATE);
    const [, ran] = nativeSteps(countdown.steps, { 'countdown.asm': fs.readFileSync(path.join(examples, 'countdown.asm')) });
    const ranArgs = countdown.steps[1].command.split(' ');
    const squashedRows = JSON.parse(ran.files[ranArgs[ranArgs.indexOf('--cycles') + 1]]).rows
        .filter(row => row.kind === 'cycle' && row.squashed).map(row => `${row.row} IF ID`);
    check('the step view: the squashes where the record has them', [squashes, squashes.length > 0], [squashedRows, true]);

    // From row to row in under a frame (16 ms), on a run of 256 cycles.
    await tab.open(`${base}?example=hazard`);
    await tab.settle();
    await runOn(tab, 'addi r1, r0, 1\nloop: add r2, r2, r1\nbne r1, r0, loop\nhalt\n', 'run-plain');
    await tab.evaluate(`document.getElementById('view-step').click()`);
    const timing = await tab.evaluate(`(() => {
        const times = [];
        const count = Number(document.getElementById('step-slider').max);
        for (let n = 1; n < count; n++) {
            const start = performance.now();
            document.getElementById('step-next').click();
            document.getElementById('step').getBoundingClientRect(); // the layout it causes
            times.push(performance.now() - start);
        }
        times.sort((a, b) => a - b);
        const at = share => times[Math.floor(share * (times.length - 1))];
        return { count, median: at(0.5), p95: at(0.95), slowest: at(1) };
    })()`);
    check('the step view: a run stopped by the 256-cycle limit (255 rows)', timing.count, 255);
    // The slowest few may meet the collector or a busy machine: 95 in 100
    // rows within a frame, and the median well within.
    check('the step view: 95 rows in 100 in under 16 ms', timing.p95 < 16, true);
    console.log(`step view: ${timing.count} rows, median ${timing.median.toFixed(2)} ms, 95 in 100 within ` +
        `${timing.p95.toFixed(2)} ms, slowest ${timing.slowest.toFixed(2)} ms a row`);
}

async function main() {
    const server = await serve(site, 0, '127.0.0.1');
    // Every address the page asks for is there (its icon among them).
    const missing = [];
    server.on('request', (request, response) =>
        response.on('finish', () => response.statusCode >= 400 && missing.push(`${request.url} ${response.statusCode}`)));
    const base = `http://127.0.0.1:${server.address().port}/`;
    const browser = startBrowser();
    const watchdog = setTimeout(() => {
        console.log('FAIL: the browser test took too long');
        process.exit(1);
    }, 4 * TIMEOUT_MS);
    try {
        const tab = await openTab(browser);
        await tab.send('Emulation.setDeviceMetricsOverride', {
            width: 1100,
            height: 1000,
            deviceScaleFactor: 1,
            mobile: false,
        });
        // ONLY=name,name runs only those parts (while working on one).
        const only = process.env.ONLY ? process.env.ONLY.split(',') : null;
        for (const part of [exampleLinks, brokenSource, tableLink, checkerTab, staleResults, workKept, programsKept, openedFromDisk, everyStudent, smallFaults, stepThrough])
            if (!only || only.includes(part.name)) await part(tab, base);
    } finally {
        clearTimeout(watchdog);
        fs.rmSync(disk, { recursive: true, force: true });
        await browser.close();
        server.close();
    }
    check('every address the page asked for was there', missing, []);
    check('the page threw no error, and logged none', pageErrors, []);
    console.log(`browser: ${passes} passed, ${failures} failed`);
    process.exitCode = failures === 0 ? 0 : 1;
}

main().catch(error => {
    console.error(error);
    if (pageErrors.length > 0) console.error(`the page's errors:\n${pageErrors.join('\n')}`);
    process.exitCode = 1;
});
