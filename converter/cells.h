// Text cells: table-file text written into the HTML page.
//
// The text goes in as it stands but for the three characters that would make
// markup of it: '&', '<' and '>' become "&amp;", "&lt;" and "&gt;". Quotes
// and everything else are left alone, so names and values read as in the
// table file.
#ifndef CONVERTER_CELLS_H
#define CONVERTER_CELLS_H

#include "converter/html_out.h"

// Writes `text`, escaped.
void html_escaped(HtmlOut &out, const char *text);

// Writes the cell of a value shown as text: "<TD>" and the escaped field,
// exactly as cut (the last field of a line keeps its line feed).
void generic_cell(HtmlOut &out, const char *field);

#endif
