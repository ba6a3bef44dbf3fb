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
#ifndef CONVERTER_HEADER_READER_H
#define CONVERTER_HEADER_READER_H

#include "columns.h"
#include "html_out.h"
#include "line_reader.h"

// Reads the header from `input` and writes one heading cell per output
// signal on `out`, adding each to `columns`. A file that ends first is read
// to its end.
void read_header(LineReader &input, HtmlOut &out, Columns &columns);

#endif
