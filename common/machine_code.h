// Machine code as the simulators load it, and the one test of whether a file
// is machine code.
//
// A line is cut into fields at blanks (quote-aware, as everywhere in the
// toolchain); a field gives a word when "%x" reads a number in it. A field
// that is wholly a hexadecimal number (digits of either case, after an
// optional 0x), or nothing at all (an empty line, the line feed after a last
// blank), is read whole; any other is read in part or skipped. A file is
// machine code when its reading skips no field and no line holds a NUL (the
// bytes after one are never read): upper-case digits, a CR before the line
// feed, blank lines and several words on a line all are.
#ifndef COMMON_MACHINE_CODE_H
#define COMMON_MACHINE_CODE_H

#include "common/line_reader.h"
#include "common/split_field.h"

#include <string>

// True when `field` (ending at its zero, or at a last line feed) is wholly a
// hexadecimal number, or empty.
bool is_whole_hex_field(const char *field);

// Cuts `line` in place into its fields and calls `on_field(field, whole)`
// for each, `whole` as is_whole_hex_field says, until one returns false;
// then returns false.
template <typename OnField> bool for_each_machine_field(char *line, OnField &&on_field) {
    for (char *field = line; field != nullptr;) {
        while (*field == ' ')
            ++field;
        char *rest = split_field(field, ' ');
        if (!on_field(field, is_whole_hex_field(field))) return false;
        field = rest;
    }
    return true;
}

struct MachineCodeFound {
    long words = 0;         // the words read, when machine code
    long other_line = 0;    // the first line that is not machine code, from 1; 0: none
    std::string line_text;  // that line's first bytes (at most 200), without its line end
    std::string field;      // its first field not read whole (at most 200 bytes), or ""
    bool holds_nul = false; // that line holds a NUL
};

// Reads `reader` to its end (or to the first line that is not machine code).
// A line too long, or a read that fails, leaves `reader` saying so.
MachineCodeFound read_machine_code(LineReader &reader);

#endif
