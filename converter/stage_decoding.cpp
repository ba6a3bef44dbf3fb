#include "stage_decoding.h"

#include "cells.h"
#include "isa.h"
#include "scan_hex.h"

#include <cstring>

namespace {

constexpr std::size_t STAGE_PREFIX = 4; // characters before a stage value
constexpr std::size_t STATE_PREFIX = 6; // characters before a state name
constexpr unsigned HALT_FLAG = 1u << 3;
constexpr std::size_t CELL_SIZE = 32; // room for any decoded cell
const char HALT_STATE[] = "HALT";

// `field` without its first `prefix` characters; a shorter field leaves
// nothing.
const char *after_prefix(const char *field, std::size_t prefix) {
    for (std::size_t i = 0; i < prefix; ++i) {
        if (field[i] == '\0') return "";
    }
    return field + prefix;
}

// Whether `state` is HALT_STATE, compared in place: a state is read on every
// row shown.
bool is_halt(const char *state) {
    for (std::size_t i = 0; i < sizeof HALT_STATE; ++i) {
        if (state[i] != HALT_STATE[i]) return false;
    }
    return true;
}

void ncycles_cell(HtmlOut &out, const char *field) {
    unsigned count = 0;
    if (!scan_hex(field, &count)) return generic_cell(out, field);
    // "%d" of the counter's 32 bits taken as a signed int.
    html_advance(out,
                 put_decimal(put_text(html_room(out, CELL_SIZE), "<TD>"), static_cast<int>(count)));
}

// Returns true for the state HALT.
bool state_cell(HtmlOut &out, const char *field) {
    const char *state = after_prefix(field, STATE_PREFIX);
    generic_cell(out, state);
    return is_halt(state);
}

// The mnemonics padded to a fixed size, with their lengths, so that a cell
// copies one in a single move: the opcodes of a stage column change from row
// to row, and a copy that stops at the name's end would guess wrong nearly
// every time.
struct MnemonicText {
    char text[8];
    std::size_t length;
};
struct MnemonicTexts {
    MnemonicText of[OPCODE_COUNT];
};
static_assert(OPCODE_COUNT == 8, "an opcode is the value's three low bits");

const MnemonicTexts &mnemonic_texts() {
    static const MnemonicTexts texts = [] {
        MnemonicTexts made{};
        for (int op = 0; op < OPCODE_COUNT; ++op) {
            const char *name = mnemonic(op);
            made.of[op].length = std::strlen(name);
            std::memcpy(made.of[op].text, name, made.of[op].length);
        }
        return made;
    }();
    return texts;
}

enum CellKind { CELL_TEXT, CELL_IF, CELL_ID, CELL_EX, CELL_NCYCLES, CELL_STATE };

// How the values of `column` are written: the one place where the two builds
// differ. Without stage decoding every value is text.
CellKind cell_kind(const Columns &columns, ColumnIndex column) {
#if STAGE_DECODING
    if (column == columns.if_col) return CELL_IF;
    if (column == columns.id_col) return CELL_ID;
    if (column == columns.ex_col) return CELL_EX;
    if (column == columns.ncycles_col) return CELL_NCYCLES;
    if (column == columns.state_col) return CELL_STATE;
#else
    (void)columns;
    (void)column;
#endif
    return CELL_TEXT;
}

} // namespace

void stage_cell(HtmlOut &out, const char *field, StageKind kind) {
    unsigned v = 0;
    if (!scan_hex(after_prefix(field, STAGE_PREFIX), &v)) return generic_cell(out, field);
    char *p = html_room(out, CELL_SIZE);
    if (v == 0) { // an empty stage
        html_advance(out, put_text(p, "<TD><BR>"));
        return;
    }
    unsigned pc = (v >> 4) & 0xFF;
    p = put_hex(put_text(p, "<TD>"), pc, 4);
    if (v & HALT_FLAG) {
        p = put_text(p, "<BR>halt");
    } else if (kind == STAGE_IF) {
        p = put_text(p, "<BR>");
        const MnemonicText &name = mnemonic_texts().of[v & 7];
        std::memcpy(p, name.text, sizeof name.text); // one move, whatever the length
        p += name.length;
    } else {
        p = put_text(p, "<br>");
        *p++ = static_cast<char>('0' + ((v >> 12) & 7));
        *p++ = ' ';
        *p++ = static_cast<char>('0' + ((v >> 16) & 7));
        *p++ = ' ';
        *p++ = static_cast<char>('0' + ((v >> 20) & 7));
    }
    html_advance(out, p);
}

bool write_cell(HtmlOut &out, const Columns &columns, ColumnIndex column, const char *field) {
    switch (cell_kind(columns, column)) {
    case CELL_IF: stage_cell(out, field, STAGE_IF); break;
    case CELL_ID: stage_cell(out, field, STAGE_ID); break;
    case CELL_EX: stage_cell(out, field, STAGE_EX); break;
    case CELL_NCYCLES: ncycles_cell(out, field); break;
    case CELL_STATE: return state_cell(out, field);
    case CELL_TEXT: generic_cell(out, field); break;
    }
    return false;
}
