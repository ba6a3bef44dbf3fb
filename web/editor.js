// The editor: a textarea with line numbers beside it and marks on its lines
// (the line an error names, the warnings', the step view's stages).

import { $, state } from './state.js';

// The editor wraps long lines, so a line's place is measured: `#measure`
// lays the text out as the textarea does (same font, width and wrapping),
// one element per line. The gutter's numbers and the marks on lines (the
// line an error names, the step view's stages) stand at those places.
export const source = $('source');

// EXAMPLES (examples.js, from examples/): every example, { name, text }.
export function example(file) {
    return EXAMPLES.find(entry => entry.name === file);
}

// The example the Example menu names, while the editor holds it unchanged.
export function unchangedExample() {
    const shown = example($('example').value);
    return shown && shown.text === source.value ? shown : null;
}

function measureLines() {
    const measure = $('measure');
    state.measuredWidth = source.clientWidth; // less a scroll bar, when it has one
    measure.style.width = `${state.measuredWidth}px`;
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
    state.places = [...measure.children].map(box => {
        const { top, height } = box.getBoundingClientRect();
        return { top: top - origin, height };
    });
}

export function drawGutter() {
    measureLines();
    const gutter = $('gutter');
    while (gutter.childElementCount > state.places.length) gutter.lastChild.remove();
    while (gutter.childElementCount < state.places.length) {
        const number = document.createElement('div');
        number.textContent = gutter.childElementCount + 1;
        gutter.appendChild(number);
    }
    state.places.forEach((place, index) => (gutter.children[index].style.height = `${place.height}px`));
    placeMarks();
}

// The marks follow the text as it scrolls; a line with several marks (the
// two words of a movi in two stages) shares its width among them.
export function placeMarks() {
    // A scroll bar that came or went changes where the lines wrap.
    if (source.clientWidth !== state.measuredWidth) {
        drawGutter();
        return;
    }
    $('gutter').scrollTop = source.scrollTop;
    $('marks').style.width = `${state.measuredWidth}px`;
    const marks = [...$('marks').children];
    const byLine = new Map();
    for (const mark of marks) byLine.set(mark.dataset.at, [...(byLine.get(mark.dataset.at) || []), mark]);
    for (const [line, shared] of byLine) {
        const place = state.places[line - 1] || { top: -1000, height: 0 };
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
export function markLines(kinds, wanted) {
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
export function keepInView(lines) {
    const shown = lines.map(line => state.places[line - 1]).filter(place => place);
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
export function scrollToLine(line) {
    const place = state.places[line - 1];
    if (!place) return;
    if (place.top < source.scrollTop || place.top + place.height > source.scrollTop + source.clientHeight - 20)
        source.scrollTop = Math.max(0, place.top - source.clientHeight / 3);
}

// Marks the lines an assembler's warnings name.
export function markWarnings(lines) {
    [...$('gutter').children].forEach((number, index) => number.classList.toggle('warning', lines.includes(index + 1)));
    markLines(['warning'], lines.map(line => ({ line, kind: 'warning' })));
}

// Marks `line` (1 and up, 0 for none) as the one an error names, and
// scrolls it into view with the cursor at its start.
export function highlightLine(line) {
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
