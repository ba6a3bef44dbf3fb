#include "stage_decoding.h"

#include "cells.h"
#include "isa.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t STAGE_PREFIX = 4; // characters before a stage value
constexpr std::size_t STATE_PREFIX = 6; // characters before a state name
constexpr unsigned HALT_FLAG = 1u << 3;
const char *const HALT_STATE = "HALT";
const char hex_digits[] = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `field` without its first `prefix` characters; a shorter field leaves
// nothing.
const char *after_prefix(const char *field, std::size_t prefix) {
    for (std::size_t i = 0; i < prefix; ++i) {
        if (field[i] == '\0') return "";
    }
    return field + prefix;
}

// "%d" of a 32-bit counter value, as a signed int.
void append_decimal(std::string &row, unsigned value) {
    char digits[12];
    char *p = digits + sizeof digits;
    bool negative = static_cast<int>(value) < 0;
    unsigned magnitude = negative ? 0u - value : value;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) *--p = '-';
    row.append(p, digits + sizeof digits - p);
}

void ncycles_cell(std::string &row, const char *field) {
    unsigned count = 0;
    if (!scan_hex(field, count)) return append_generic_cell(row, field);
    row += "<TD>";
    append_decimal(row, count);
}

// Returns true for the state HALT.
bool state_cell(std::string &row, const char *field) {
    const char *state = after_prefix(field, STATE_PREFIX);
    append_generic_cell(row, state);
    return std::strcmp(state, HALT_STATE) == 0;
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

bool scan_hex(const char *text, unsigned &value) {
    // Up to eight digits after any leading zeros are read here; a "0x"
    // prefix, signs, white space and longer numbers go to the C library.
    const char *p = text;
    if (hex_value(p[0]) >= 0 && !(p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))) {
        while (*p == '0')
            ++p;
        unsigned v = 0;
        int count = 0;
        for (int digit; (digit = hex_value(*p)) >= 0 && count < 8; ++p, ++count)
            v = v << 4 | static_cast<unsigned>(digit);
        if (hex_value(*p) < 0) {
            value = v;
            return true;
        }
    }
    return std::sscanf(text, "%x", &value) == 1;
}

void stage_cell(std::string &row, const char *field, StageKind kind) {
    unsigned v = 0;
    if (!scan_hex(after_prefix(field, STAGE_PREFIX), v)) return append_generic_cell(row, field);
    if (v == 0) {
        row += "<TD><BR>";
        return;
    }
    unsigned pc = (v >> 4) & 0xFF;
    char cell[] = "<TD>00..";
    cell[6] = hex_digits[pc >> 4];
    cell[7] = hex_digits[pc & 0xF];
    row += cell;
    if (v & HALT_FLAG) {
        row += "<BR>halt";
    } else if (kind == STAGE_IF) {
        row += "<BR>";
        row += mnemonic(static_cast<int>(v & 7));
    } else {
        char registers[] = "<br>. . .";
        registers[4] = static_cast<char>('0' + ((v >> 12) & 7));
        registers[6] = static_cast<char>('0' + ((v >> 16) & 7));
        registers[8] = static_cast<char>('0' + ((v >> 20) & 7));
        row += registers;
    }
}

bool append_cell(std::string &row, const Columns &columns, ColumnIndex column, const char *field) {
    switch (cell_kind(columns, column)) {
    case CELL_IF: stage_cell(row, field, STAGE_IF); break;
    case CELL_ID: stage_cell(row, field, STAGE_ID); break;
    case CELL_EX: stage_cell(row, field, STAGE_EX); break;
    case CELL_NCYCLES: ncycles_cell(row, field); break;
    case CELL_STATE: return state_cell(row, field);
    case CELL_TEXT: append_generic_cell(row, field); break;
    }
    return false;
}
