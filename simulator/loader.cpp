#include "loader.h"

#include "scan_hex.h"
#include "split_field.h"

namespace {

char *skip_blanks(char *text) {
    while (*text == ' ')
        ++text;
    return text;
}

} // namespace

bool load_hex_line(char *line, Machine &machine) {
    // Blanks only separate words; a tab ends the number before it, and the
    // "%x" reading skips one before a number like any white space.
    for (char *field = line; field != nullptr;) {
        field = skip_blanks(field);
        char *rest = split_field(field, ' ');
        unsigned value;
        if (scan_hex(field, &value)) {
            if (machine.length == MEMORY_SIZE) return false;
            machine.memory[machine.length++] = static_cast<Word>(value);
        }
        field = rest;
    }
    return true;
}

bool load_hex_file(LineReader &reader, Machine &machine) {
    reset_machine(machine);
    while (char *line = read_line(reader)) {
        if (!load_hex_line(line, machine)) return false;
    }
    return true;
}
