import { $ } from './state.js';

// The step view: a run followed row by row on the student's source. It
// draws only what the programs wrote: the simulator's --cycles record of the
// run (every diagram row with the four stages and their source lines, EX's
// reads and operands, the ok cell, the registers, the hazards and which of
// EX's stale reads did no harm, the reference's registers after each of its
// instructions) and the summary's causes (which explanation entry a hazard
// leads to). Nothing here works out what the pipeline does.
const STAGES = ['IF', 'ID', 'EX', 'WB'];

const hex4 = value => (value >>> 0).toString(16).padStart(4, '0');

// The step view over the page's elements. `hooks` are the page's:
// markLines(kinds, marks) and keepInView(lines) for the editor (the lines
// first in the list kept in view first), and explain(row), which shows the
// report at the explanation entry `row`.
export function stepView(hooks) {
    let run = null; // { cycles, lines (the source's, as run), causes, stale }

    // Where the instruction of a stage (or a trace entry) stands in the
    // source: its line, as --cycles names it, and that line's text.
    const placeOf = record => (record.line ? { line: record.line, text: run.lines[record.line - 1] || '' } : null);
    let index = 0;

    const boxes = Object.fromEntries(STAGES.map(stage => [stage, document.querySelector(`#step [data-stage="${stage}"]`)]));

    function element(tag, className, text) {
        const made = document.createElement(tag);
        if (className) made.className = className;
        if (text !== undefined) made.textContent = text;
        return made;
    }

    // The text of a stage's box: its instruction, where it is in the source,
    // and the values it holds.
    function fillStage(stage, record, row) {
        const box = boxes[stage];
        box.textContent = '';
        box.appendChild(element('h4', '', stage));
        box.classList.toggle('empty', !record.valid);
        const squashed = row.squashed && (stage === 'IF' || stage === 'ID');
        box.classList.toggle('squashed', squashed);
        box.dataset.pc = record.valid ? hex4(record.pc) : '';
        if (squashed) box.appendChild(element('p', 'squash', 'squashed: the jump taken in EX empties this stage'));
        if (!record.valid) {
            if (!squashed) box.appendChild(element('p', 'what', 'empty'));
            if (stage === 'WB' && record.rd > 0) box.appendChild(element('p', 'value', `writes r${record.rd} = ${hex4(record.value)}`));
            return;
        }
        box.appendChild(element('p', 'what', `${hex4(record.pc)} ${record.halt ? 'halt' : record.mnemonic}`));
        const place = placeOf(record);
        if (place) box.appendChild(element('p', 'source', `line ${place.line}: ${place.text.trim()}`));
        const values = [];
        if (stage === 'IF') values.push(`word ${hex4(record.word)}`);
        if (stage === 'ID') values.push(`rd ${record.rd}, rs1 ${record.rs1}, rs2 ${record.rs2}`);
        if (stage === 'EX') {
            record.reads.forEach((register, operand) => {
                const value = operand === 0 ? record.a : record.b;
                const forwarded = operand === 0 ? record.forwarded_a : record.forwarded_b;
                values.push(`reads r${register} = ${hex4(value)}${forwarded ? ' (forwarded)' : ''}`);
            });
            values.push(`result ${hex4(record.result)}`);
        }
        if (stage === 'WB') values.push(record.rd > 0 ? `writes r${record.rd} = ${hex4(record.value)}` : 'writes no register');
        for (const value of values) box.appendChild(element('p', 'value', value));
    }

    function emptyStage(stage) {
        const box = boxes[stage];
        box.textContent = '';
        box.appendChild(element('h4', '', stage));
        box.classList.add('empty');
        box.classList.remove('squashed');
        box.dataset.pc = '';
    }

    // The explanation entry of the red cell a hazard of this row caused.
    function causeOf(row, register) {
        const read = (run.causes || []).filter(entry => entry.read_cycle === row.row && entry.register === register);
        const cause = read.find(entry => entry.kind === 'hazard') || read[0];
        return cause && cause.cycle !== null ? cause.cycle : null;
    }

    // A hazard, as --cycles names it: forwarded, or a stale read that did
    // no harm (its old value was the one being written, and the
    // reference's), or one that did (or that no reference instruction can
    // tell of).
    function kindOf(row, hazard) {
        if (hazard.forwarded) return 'forwarded';
        const read = row.stale_reads.find(stale => stale.register === hazard.register);
        return read && read.harmless === true ? 'harmless' : 'stale';
    }

    function drawHazards(row) {
        const lane = $('step-hazards');
        lane.textContent = '';
        if (row.kind !== 'cycle') return;
        for (const hazard of row.hazards) {
            const kind = kindOf(row, hazard);
            const value = hex4(hazard.operand === 0 ? row.EX.a : row.EX.b);
            const mark = element('div', `hazard ${kind}`);
            mark.dataset.hazard = kind;
            mark.dataset.register = String(hazard.register);
            mark.appendChild(element('span', 'arrow', `EX \u2190 WB r${hazard.register}`));
            mark.appendChild(element('span', 'why', {
                forwarded: `EX reads r${hazard.register} as WB writes it: forwarded, ${value}`,
                harmless: `EX reads r${hazard.register} before WB has written it, and no harm done: the old value it read, ${value}, is the one being written`,
                stale: `EX reads r${hazard.register} before WB has written it: it read ${value}`,
            }[kind]));
            const entry = kind === 'stale' ? causeOf(row, hazard.register) : null;
            if (entry !== null) {
                const link = element('a', '', `why cycle ${entry} is red`);
                link.href = `#cycle-${entry}`;
                link.addEventListener('click', event => {
                    event.preventDefault();
                    hooks.explain(entry);
                });
                mark.appendChild(link);
            } else if (kind === 'stale' && run.causes === null) {
                mark.appendChild(element('span', 'why', 'With "Explain red cells" on, a run says what it caused.'));
            }
            lane.appendChild(mark);
        }
    }

    function drawOk(row) {
        const ok = row.ok;
        const verdict = $('step-ok');
        verdict.className = '';
        if (!ok.compared) verdict.textContent = 'The ok cell is empty: no instruction retired in this row.';
        else {
            verdict.className = ok.red ? 'red' : 'agrees';
            verdict.textContent = `The ok cell is ${ok.red ? 'red' : 'ok'}: it holds the retiring instruction against the reference's ${hex4(ok.shown_pc)} with ${hex4(ok.shown_value)}${ok.red ? ', and they differ' : ', and they agree'}.`;
        }
    }

    // The pipeline's registers after `row`, beside the reference's after as
    // many instructions as the pipeline has retired by then (its last, once
    // past its end): none before the first retires.
    function drawRegisters(row, at) {
        const table = $('step-registers');
        const retired = run.retired[at];
        const trace = run.cycles.reference.trace;
        const reference = retired > 0 && trace.length > 0 ? trace[Math.min(retired, trace.length) - 1].registers : null;
        $('step-retired').textContent = !reference
            ? 'no reference yet: the pipeline has retired no instruction'
            : retired <= trace.length
              ? `the reference's after as many instructions as the pipeline has retired, ${retired}`
              : `the reference's at the end of its run, after ${trace.length} instructions (the pipeline has retired ${retired})`;
        const cells = table.querySelectorAll('tbody td');
        // "Differs" is said in words and by a sign, not by colour alone.
        const fill = (cell, value, differs) => {
            cell.textContent = hex4(value);
            cell.dataset.value = hex4(value);
            cell.classList.toggle('differs', differs);
            if (!differs) return;
            cell.appendChild(element('span', '', ' \u2260')).setAttribute('aria-hidden', 'true');
            cell.appendChild(element('span', 'unseen', ' differs'));
        };
        row.registers.forEach((value, n) => {
            const differs = reference !== null && value !== reference[n];
            fill(cells[n], value, differs);
            if (reference) fill(cells[7 + n], reference[n], differs);
            else {
                cells[7 + n].textContent = '\u2014';
                cells[7 + n].dataset.value = '';
                cells[7 + n].classList.remove('differs');
            }
        });
    }

    // Shows row `at` (0 first).
    function show(at) {
        if (!run) return;
        const rows = run.cycles.rows;
        index = Math.max(0, Math.min(rows.length - 1, at));
        const row = rows[index];
        $('step-cycle').textContent = String(row.row);
        $('step-slider').value = String(index + 1);
        const marks = [];
        if (row.kind === 'cycle') {
            // A line's mark also carries its stage's pc, so that the first
            // element of a stage, box or mark, gives the same pc.
            for (const stage of STAGES) {
                fillStage(stage, row[stage], row);
                const place = row[stage].valid && placeOf(row[stage]);
                if (place)
                    marks.push({ line: place.line, kind: `on-line stage-${stage}`, label: stage,
                        attributes: { 'data-line': place.line, 'data-stage': stage, 'data-pc': hex4(row[stage].pc) } });
            }
            $('step-memory').hidden = true;
            $('step-stages').hidden = false;
            drawOk(row);
            drawRegisters(row, index);
        } else {
            // The access of the instruction in EX in the cycle row above,
            // which the registers are as of.
            const above = rows[index - 1];
            for (const stage of STAGES) emptyStage(stage);
            $('step-stages').hidden = true;
            const ex = above.EX;
            const place = placeOf(ex);
            const memory = $('step-memory');
            memory.hidden = false;
            const access = row.access === 'load' ? `loads ${hex4(row.value)} from` : `stores ${hex4(row.value)} to`;
            memory.textContent = `The memory access of row ${above.row}: the ${ex.mnemonic} at ${hex4(ex.pc)}` +
                `${place ? `, line ${place.line} (${place.text.trim()}),` : ''} ${access} word ${row.address} (0x${row.address.toString(16)})` +
                `${row.in_range ? '' : `, outside the ${run.cycles.loaded_words} words the program loads`}.`;
            if (place)
                marks.push({ line: place.line, kind: 'on-line stage-MEM', label: ex.mnemonic,
                    attributes: { 'data-line': place.line, 'data-stage': 'MEM', 'data-pc': hex4(ex.pc) } });
            $('step-ok').textContent = 'No ok cell: a memory row records an access, not a cycle.';
            drawRegisters(above, index - 1);
        }
        drawHazards(row);
        // Once the source has changed, its lines may have moved: no mark is
        // drawn on them until the next run.
        if (run.stale) return;
        hooks.markLines(STAGE_MARKS, marks);
        const first = ['EX', 'WB', 'ID', 'IF', 'MEM'];
        hooks.keepInView(first.flatMap(stage => marks.filter(mark => mark.attributes['data-stage'] === stage).map(mark => mark.line)));
    }

    const move = step => show(index + step);

    // To the next row (`step` 1) or the one before (-1) that `holds`, or
    // where there is none, said.
    function seek(step, holds, what) {
        if (!run) return;
        const rows = run.cycles.rows;
        for (let at = index + step; at >= 0 && at < rows.length; at += step) {
            if (holds(rows[at])) {
                $('step-said').textContent = '';
                show(at);
                return;
            }
        }
        $('step-said').textContent = `No ${what} ${step > 0 ? 'after' : 'before'} row ${rows[index].row}.`;
    }
    const red = row => row.kind === 'cycle' && row.ok.red;
    const hazard = row => row.kind === 'cycle' && row.hazards.length > 0;
    $('step-next-red').addEventListener('click', () => seek(1, red, 'red cell'));
    $('step-prev-red').addEventListener('click', () => seek(-1, red, 'red cell'));
    $('step-next-hazard').addEventListener('click', () => seek(1, hazard, 'hazard'));
    $('step-prev-hazard').addEventListener('click', () => seek(-1, hazard, 'hazard'));
    // R and H anywhere in the view, for a hand on the keyboard (Shift: back).
    $('step').addEventListener('keydown', event => {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        const way = event.shiftKey ? -1 : 1;
        if (event.key.toLowerCase() === 'r') seek(way, red, 'red cell');
        else if (event.key.toLowerCase() === 'h') seek(way, hazard, 'hazard');
        else return;
        event.preventDefault();
    });

    $('step-first').addEventListener('click', () => show(0));
    $('step-prev').addEventListener('click', () => move(-1));
    $('step-next').addEventListener('click', () => move(1));
    $('step-last').addEventListener('click', () => show(Infinity));
    $('step-slider').addEventListener('input', () => show(Number($('step-slider').value) - 1));
    $('step-controls').addEventListener('keydown', event => {
        const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
        if (step) move(step);
        else if (event.key === 'Home') show(0);
        else if (event.key === 'End') show(Infinity);
        else return;
        event.preventDefault();
    });

    return {
        // A run to step through: its --cycles record (written with the
        // listing, so that each stage names its line), the source it ran,
        // and its summary's causes (or null). Opens at the first row.
        load(cycles, sourceText, causes) {
            // How many instructions the pipeline has retired by each row:
            // one with each ok cell that compares one.
            let retired = 0;
            const counts = cycles.rows.map(row => (retired += row.kind === 'cycle' && row.ok.compared ? 1 : 0));
            run = { cycles, lines: sourceText.split('\n'), causes, stale: false, retired: counts };
            $('step-said').textContent = '';
            $('step-slider').max = String(cycles.rows.length);
            $('step-count').textContent = String(cycles.rows.length ? cycles.rows[cycles.rows.length - 1].row : 0);
            show(0);
        },
        clear() {
            run = null;
            hooks.markLines(STAGE_MARKS, []);
        },
        // Shows the row numbered `number`.
        showRow(number) {
            if (!run) return;
            const at = run.cycles.rows.findIndex(row => row.row === number);
            if (at >= 0) show(at);
        },
        hideMarks() {
            hooks.markLines(STAGE_MARKS, []);
        },
        // The source changed since the run: its marks go, for good.
        markStale() {
            if (run) run.stale = true;
            hooks.markLines(STAGE_MARKS, []);
        },
        redraw() {
            if (run) show(index);
        },
        get loaded() {
            return run !== null;
        },
    };
}

// The kinds of the editor's marks that the step view puts.
const STAGE_MARKS = [...STAGES, 'MEM'].map(stage => `on-line stage-${stage}`);
