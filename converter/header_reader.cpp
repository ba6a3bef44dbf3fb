#include "header_reader.h"

#include "cells.h"
#include "split_field.h"

#include <cstring>
#include <string>

namespace {

constexpr int PREAMBLE_LINES = 2; // lines beginning with '%'

bool begins_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// Writes the heading cell of every name after the first word of an OUTPUTS line.
void declare_outputs(char *rest, std::FILE *out, Columns &columns, std::string &cells) {
    cells.clear();
    while (rest != nullptr) {
        char *name = rest;
        rest = split_field(rest, ' ');
        split_field(name, ';');
        cells += "<TH>";
        append_escaped(cells, name);
        cells += '\n';
        add_column(columns, name);
    }
    std::fwrite(cells.data(), 1, cells.size(), out);
}

} // namespace

void read_header(LineReader &input, std::FILE *out, Columns &columns) {
    char *line = nullptr;
    for (int seen = 0; seen < PREAMBLE_LINES && (line = read_line(input)) != nullptr;) {
        if (line[0] == '%') ++seen;
    }
    std::string cells;
    while ((line = read_line(input)) != nullptr) {
        char *rest = split_field(line, ' '); // `line` now holds the first word
        if (begins_with(line, "PATTERN")) return;
        if (begins_with(line, "OUTPUTS")) declare_outputs(rest, out, columns, cells);
    }
}
