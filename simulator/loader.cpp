#include "loader.h"

#include "scan_hex.h"
#include "shown_text.h"
#include "split_field.h"

namespace {

char *skip_blanks(char *text) {
    while (*text == ' ')
        ++text;
    return text;
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A field that is a hexadecimal number whole, or nothing (an empty field, the
// line feed after a last blank), as opposed to one "%x" reads in part or not.
bool is_whole_number(const char *field) {
    if (field[0] == '0' && (field[1] == 'x' || field[1] == 'X') && is_hex_digit(field[2]))
        field += 2;
    while (is_hex_digit(*field))
        ++field;
    return *field == '\0' || (field[0] == '\n' && field[1] == '\0');
}

} // namespace

bool load_hex_line(char *line, Machine &machine, int &skipped_count) {
    // Blanks only separate words; a tab ends the number before it, and the
    // "%x" reading skips one before a number like any white space.
    for (char *field = line; field != nullptr;) {
        field = skip_blanks(field);
        char *rest = split_field(field, ' ');
        if (!is_whole_number(field)) ++skipped_count;
        unsigned value;
        if (scan_hex(field, &value)) {
            if (machine.length == MEMORY_SIZE) return false;
            machine.memory[machine.length++] = static_cast<Word>(value);
        }
        field = rest;
    }
    return true;
}

bool load_hex_file(LineReader &reader, Machine &machine, SkippedFields &skipped) {
    reset_machine(machine);
    skipped = SkippedFields{};
    std::string first; // the line before it is cut into fields
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        if (skipped.first_line == 0) first.assign(line, length);
        int before = skipped.count;
        bool fits = load_hex_line(line, machine, skipped.count);
        if (skipped.first_line == 0 && skipped.count > before) {
            skipped.first_line = reader.line_number;
            if (!first.empty() && first.back() == '\n') first.pop_back();
            skipped.line_text = shown_text(first.c_str());
        }
        if (!fits) return false;
    }
    return true;
}
