// The page's state, in one object, and the helpers every part of the page
// uses: `$` looks an element up, `encoder` and `decoder` turn text into
// bytes and back.

export const $ = id => document.getElementById(id);
export const encoder = new TextEncoder();
export const decoder = new TextDecoder();

export const state = {
    // Each program's module factory, its script loaded on first use, by name.
    loading: {},
    // The object URLs of each view's download links, by the links' element.
    downloadUrls: new Map(),
    // The editor's lines, 1 first at index 0: { top, height } in the text,
    // measured at the textarea's width `measuredWidth`.
    places: [],
    measuredWidth: 0,
    // The name the editor's own program is kept under, and the text this
    // tab last knew to be kept there: another text there is another tab's.
    ownName: '',
    ownBase: undefined,
    // The work asked for, in turn: the last of it, and how much waits.
    running: Promise.resolve(),
    waiting: 0,
    // The button that had the focus when a run turned the buttons off.
    focusedBefore: null,
    // The views of the three tabs ({ program, table, check }: see
    // outputView), and the step view: set up by start().
    views: null,
    step: null,
    // Each table picker's chosen table, as a function: set up by start().
    tableChosen: null,
    checkChosen: null,
};
