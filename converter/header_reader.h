// The header of a table file: what comes before the patterns.
//
//   % any text                    preamble: up to and including the second
//   % any text                    line whose first character is '%'
//   INPUTS clk reset;             declarations: only OUTPUTS lines count;
//   OUTPUTS pc IF ID EX state;    each further blank-separated field is one
//   PATTERN                       name, cut at its first ';'
//
// The first word of a line is its text up to the first blank; a first word
// beginning with PATTERN ends the header and the patterns start on the next
// line. Names are not trimmed (two blanks give an empty name) and may be
// quoted to hold blanks; a last name without ';' keeps the line feed.
//
// The reader hands every name to its caller as it is read: the converter
// writes it as a heading cell, the checker needs only the columns' roles.
#ifndef CONVERTER_HEADER_READER_H
#define CONVERTER_HEADER_READER_H

#include "common/line_reader.h"
#include "converter/columns.h"

// Reads lines from `input` up to and including the preamble's second '%' line.
void skip_preamble(LineReader &input);

// What a declaration line is. For an OUTPUTS line, `names` receives the text
// after its first word.
enum DeclarationKind { DECLARATION_OTHER, DECLARATION_OUTPUTS, DECLARATION_PATTERN };
DeclarationKind read_declaration(char *line, char **names);

// The next name of an OUTPUTS line's `names` (cut in place), advancing
// `names`; null when none is left.
char *next_name(char **names);

// Reads the header from `input`, calling `on_name(name)` with each output
// signal and then adding it to `columns` (so the caller may cut the name in
// place first). A file that ends first is read to its end.
template <typename OnName> void read_header(LineReader &input, Columns &columns, OnName &&on_name) {
    skip_preamble(input);
    while (char *line = read_line(input)) {
        char *names = nullptr;
        DeclarationKind kind = read_declaration(line, &names);
        if (kind == DECLARATION_PATTERN) return;
        if (kind != DECLARATION_OUTPUTS) continue;
        while (char *name = next_name(&names)) {
            on_name(name);
            add_column(columns, name);
        }
    }
}

#endif
