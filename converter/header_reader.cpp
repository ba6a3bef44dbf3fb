#include "header_reader.h"

#include "cells.h"
#include "split_field.h"

#include <cstring>

namespace {

constexpr int PREAMBLE_LINES = 2; // lines beginning with '%'

bool begins_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// Writes the heading cell of every name after the first word of an OUTPUTS line.
void declare_outputs(char *rest, HtmlOut &out, Columns &columns) {
    while (rest != nullptr) {
        char *name = rest;
        rest = split_field(rest, ' ');
        split_field(name, ';');
        html_text(out, "<TH>");
        html_escaped(out, name);
        html_text(out, "\n");
        add_column(columns, name);
    }
}

} // namespace

void read_header(LineReader &input, HtmlOut &out, Columns &columns) {
    char *line = nullptr;
    for (int seen = 0; seen < PREAMBLE_LINES && (line = read_line(input)) != nullptr;) {
        if (line[0] == '%') ++seen;
    }
    while ((line = read_line(input)) != nullptr) {
        char *rest = split_field(line, ' '); // `line` now holds the first word
        if (begins_with(line, "PATTERN")) return;
        if (begins_with(line, "OUTPUTS")) declare_outputs(rest, out, columns);
    }
}
