/*
 * Cuts header lines in place, so the names handed out point into the line that was passed in.
 */
#include "converter/header_reader.h"

#include "common/split_field.h"

#include <cstring>

namespace {

constexpr int PREAMBLE_LINES = 2; // lines beginning with '%'

bool begins_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

} // namespace

void skip_preamble(LineReader &input) {
    char *line = nullptr;
    // The count is tested before reading, so the line after the second '%' stays unread for the
    // declarations.
    for (int seen = 0; seen < PREAMBLE_LINES && (line = read_line(input)) != nullptr;) {
        if (line[0] == '%') ++seen;
    }
}

DeclarationKind read_declaration(char *line, char **names) {
    char *rest = split_field(line, ' '); // `line` now holds the first word
    if (begins_with(line, "PATTERN")) return DECLARATION_PATTERN;
    if (!begins_with(line, "OUTPUTS")) return DECLARATION_OTHER;
    *names = rest;
    return DECLARATION_OUTPUTS;
}

char *next_name(char **names) {
    char *name = *names;
    if (name == nullptr) return nullptr;
    *names = split_field(name, ' ');
    // The blank is cut first, so ';' ends only its own name: "pc; IF" still gives both.
    split_field(name, ';');
    return name;
}
