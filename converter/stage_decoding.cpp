#include "converter/stage_decoding.h"

#include "common/html_text.h"
#include "common/isa.h"
#include "common/scan_hex.h"
#include "converter/cells.h"
#include "converter/stage_fields.h"

#include <cstring>

namespace {

constexpr std::size_t CELL_SIZE = 32; // room for any decoded cell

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
    return is_halt_state(state);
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

constexpr MnemonicTexts make_mnemonic_texts() {
    MnemonicTexts made{};
    for (int op = 0; op < OPCODE_COUNT; ++op) {
        const char *name = opcode_name(op);
        std::size_t length = 0;
        while (name[length] != '\0') {
            made.of[op].text[length] = name[length];
            ++length;
        }
        made.of[op].length = length;
    }
    return made;
}

// Built by the compiler from the instruction set.
constexpr MnemonicTexts MNEMONIC_TEXTS = make_mnemonic_texts();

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

// The opening of a decoded stage cell: "<TD>", or with the source line of
// the pc in the listing `<TD title="line 12: ...">`.
char *put_stage_td(HtmlOut &out, unsigned pc, const Listing *listing) {
    std::string note = listing != nullptr ? listing_line_note(*listing, pc) : "";
    if (!note.empty()) {
        std::string td = "<TD title=\"" + escape_html(note) + "\">";
        html_text(out, td.data(), td.size());
    }
    char *p = html_room(out, CELL_SIZE);
    return note.empty() ? put_text(p, "<TD>") : p;
}

} // namespace

bool decodes_stages() {
#if STAGE_DECODING
    return true;
#else
    return false;
#endif
}

void stage_cell(HtmlOut &out, const char *field, StageKind kind, const Listing *listing) {
    unsigned v = 0;
    if (!scan_hex(after_prefix(field, STAGE_PREFIX), &v)) return generic_cell(out, field);
    if (v == 0) { // an empty stage
        html_advance(out, put_text(html_room(out, CELL_SIZE), "<TD><BR>"));
        return;
    }
    char *p = put_hex(put_stage_td(out, stage_pc(v), listing), stage_pc(v), 4);
    if (stage_halt(v)) {
        p = put_text(p, "<BR>halt");
    } else if (kind == STAGE_IF) {
        p = put_text(p, "<BR>");
        const MnemonicText &name = MNEMONIC_TEXTS.of[stage_op(v)];
        std::memcpy(p, name.text, sizeof name.text); // one move, whatever the length
        p += name.length;
    } else {
        p = put_text(p, "<br>");
        *p++ = static_cast<char>('0' + stage_register(v, 0));
        *p++ = ' ';
        *p++ = static_cast<char>('0' + stage_register(v, 1));
        *p++ = ' ';
        *p++ = static_cast<char>('0' + stage_register(v, 2));
    }
    html_advance(out, p);
}

bool write_cell(HtmlOut &out, const Columns &columns, ColumnIndex column, const char *field,
                const Listing *listing) {
    switch (cell_kind(columns, column)) {
    case CELL_IF: stage_cell(out, field, STAGE_IF, listing); break;
    case CELL_ID: stage_cell(out, field, STAGE_ID, listing); break;
    case CELL_EX: stage_cell(out, field, STAGE_EX, listing); break;
    case CELL_NCYCLES: ncycles_cell(out, field); break;
    case CELL_STATE: return state_cell(out, field);
    case CELL_TEXT: generic_cell(out, field); break;
    }
    return false;
}
