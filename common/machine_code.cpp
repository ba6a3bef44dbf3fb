#include "common/machine_code.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t SHOWN_MAX = 200; // of a line found, enough to recognise it

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The usual line, four digits and its line feed (or the last line's four
// digits alone), which the loader reads as one whole word: told without
// copying it or cutting it into fields.
bool is_four_digit_line(const char *line, std::size_t length) {
    if (length == 5 && line[4] == '\n') length = 4;
    return length == 4 && is_hex_digit(line[0]) && is_hex_digit(line[1]) && is_hex_digit(line[2]) &&
           is_hex_digit(line[3]);
}

} // namespace

bool is_whole_hex_field(const char *field) {
    if (field[0] == '0' && (field[1] == 'x' || field[1] == 'X') && is_hex_digit(field[2]))
        field += 2;
    while (is_hex_digit(*field))
        ++field;
    return *field == '\0' || (field[0] == '\n' && field[1] == '\0');
}

MachineCodeFound read_machine_code(LineReader &reader) {
    MachineCodeFound found;
    std::string kept; // the line as read, before it is cut into fields
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        if (is_four_digit_line(line, length)) {
            ++found.words;
            continue;
        }
        kept.assign(line, std::min(length, SHOWN_MAX));
        long words = 0;
        bool holds_nul = std::strlen(line) != length;
        bool whole =
            !holds_nul && for_each_machine_field(line, [&](const char *field, bool number) {
                if (!number) found.field.assign(field, std::strcspn(field, "\n"));
                words += number && *field != '\0' && *field != '\n';
                return number;
            });
        if (whole) {
            found.words += words;
            continue;
        }
        found.other_line = reader.line_number;
        found.line_text = kept.substr(0, kept.find('\n'));
        found.holds_nul = holds_nul;
        if (found.field.size() > SHOWN_MAX) found.field.resize(SHOWN_MAX);
        break;
    }
    return found;
}
