// The reports' frames, and the choice between the report and the step view.

import { $, decoder, state } from './state.js';
import { markLines, scrollToLine } from './editor.js';

// Shows the report `bytes` in `view`'s frame.
export function showReport(view, bytes) {
    view.frame.srcdoc = decoder.decode(bytes);
    view.frame.hidden = false;
}

// A report's links to its own parts (the explanation's `cycle K`, the
// checker's first difference) are fragments, which a srcdoc resolves against
// the page's address, as it has none of its own: followed, they would load
// the page into the frame. They scroll the frame, and only the frame, to
// their target instead. The tables' heading rows stay at the frame's top as
// it scrolls (a style of the page's own, the report's bytes unchanged), and a
// row scrolled to lands below its table's headings.
const STICKY_HEADINGS = `thead, tr[bgcolor] > th { position: sticky; top: 0; }
thead th { background: white; box-shadow: 0 1px 0 #999; } tr[bgcolor] > th { background-color: inherit; }`;

export function keepLinksInFrame(frame, onCycle = () => false, onLine = () => false) {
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

export function scrollFrameTo(frame, target) {
    const table = target.closest('table');
    const headings = table && (table.tHead || (table.rows[0] && table.rows[0].querySelector('th') ? table.rows[0] : null));
    const above = headings && headings !== target && !headings.contains(target) ? headings.getBoundingClientRect().height : 0;
    const window = frame.contentWindow;
    window.scrollTo(0, target.getBoundingClientRect().top + window.scrollY - above - 8);
}

// Shows the report ('report') or the step view ('step') of the first tab.
export function showView(which) {
    $('report').hidden = which !== 'report' || !$('report').srcdoc;
    $('step').hidden = which !== 'step';
    $('view-report').setAttribute('aria-pressed', which === 'report');
    $('view-step').setAttribute('aria-pressed', which === 'step');
    if (which === 'step') state.step.redraw();
    else state.step.hideMarks();
}

// A source line the report names (`line N`, with the listing) is shown in
// the editor, which holds that source, unless it changed since the run.
export function showSourceLine(line) {
    if ($('report').dataset.stale === 'true' || line > state.places.length) return false;
    markLines(['pointed'], [{ line, kind: 'pointed' }]);
    scrollToLine(line);
    return true;
}

// A red ok cell in the report, or a `cycle K` link of its explanation,
// opens the step view at that row.
export function stepAt(row) {
    if (!state.step.loaded) return false;
    showView('step');
    state.step.showRow(row);
    return true;
}
