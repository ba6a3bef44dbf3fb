// The student's programs as the browser keeps them: local storage, shared by
// every tab, for the programs; session storage, this tab's own, for which
// program it holds. No element of the page is touched here.

// The editor holds an example as it is, named after it, or the student's own
// program, named in #program-name. The student's programs are kept in the
// browser's local storage under their names as they are typed, until the
// student deletes them: no rename, new program, example or other tab
// replaces one.
export const STORE = 'tavrin-page:programs';

// Another tab's news for this one: { from, to }, its edit of the program
// `from` kept as `to`, since this tab had changed `from` meanwhile.
export const FORKED = 'tavrin-page:forked';

// This tab's own: the program it holds, and the address it was opened at,
// so that a reload brings back an example once edited, and not the example.
const SESSION = 'tavrin-page:tab';

export const NAME_FORM = /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/;

// { programs: { NAME: text }, order: [NAME, the latest last], edited: { NAME: ms } }
export function stored() {
    try {
        const kept = JSON.parse(localStorage.getItem(STORE));
        if (kept && typeof kept.programs === 'object' && Array.isArray(kept.order))
            return { edited: {}, ...kept };
    } catch (error) {
        // Storage off (or unreadable): nothing kept.
    }
    return { programs: {}, order: [], edited: {} };
}

// Whether the browser took it: with its storage off or full, the page works
// on, keeping nothing, and says so.
export function store(kept) {
    try {
        localStorage.setItem(STORE, JSON.stringify(kept));
        return true;
    } catch (error) {
        return false;
    }
}

export function keepProgram(name, text, replacing = name) {
    const kept = stored();
    const edited = replacing !== name ? kept.edited[replacing] : Date.now();
    delete kept.programs[replacing];
    delete kept.edited[replacing];
    kept.programs[name] = text;
    kept.edited[name] = edited || Date.now();
    kept.order = [...kept.order.filter(other => other !== name && other !== replacing), name];
    return store(kept);
}

export function forgetProgram(name) {
    const kept = stored();
    delete kept.programs[name];
    delete kept.edited[name];
    kept.order = kept.order.filter(other => other !== name);
    store(kept);
}

// The latest kept program, as { name, text }, or null.
export function latestKept() {
    const kept = stored();
    const name = kept.order.filter(other => other in kept.programs).pop();
    return name ? { name, text: kept.programs[name] } : null;
}

// `wanted`, or where a kept program has it, its first free variant:
// program.asm, then program-2.asm and on.
export function freeName(wanted = 'program.asm') {
    const { programs } = stored();
    const [, stem, suffix] = /^(.*?)((?:\.[^.]*)?)$/.exec(wanted);
    let name = wanted;
    for (let n = 2; name in programs; n++) name = `${stem}-${n}${suffix}`;
    return name;
}

export function session() {
    try {
        return JSON.parse(sessionStorage.getItem(SESSION)) || {};
    } catch (error) {
        return {};
    }
}

export function keepSession(program) {
    try {
        sessionStorage.setItem(SESSION, JSON.stringify({ program, address: location.search + location.hash }));
    } catch (error) {
        // Storage off: a reload opens what the address names.
    }
}

// Tells the other tabs that this one's edit of the program `from` is kept
// as `to`, since another tab had changed `from` meanwhile.
export function tellForked(from, to) {
    try {
        localStorage.setItem(FORKED, JSON.stringify({ from, to, at: Date.now() }));
    } catch (error) {
        // Storage off: nothing is kept to tell of.
    }
}
