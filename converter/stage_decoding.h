// The processor's own signals, as tbl2html-cpu writes them.
//
// The stage cells (columns IF, ID, EX; their values: stage_fields.h) show
// the pc in four hex digits, then "halt", the mnemonic (IF) or the three
// register numbers (ID, EX). The cycle counter (ncycles, hexadecimal) is
// shown in decimal; the control state (state) by its name, and the state
// HALT ends the table. A value that is no hexadecimal number (an undriven
// bus, XXXX) is written as text, as is every value in the plain tbl2html
// build.
#ifndef CONVERTER_STAGE_DECODING_H
#define CONVERTER_STAGE_DECODING_H

#include "columns.h"
#include "html_out.h"
#include "stage_fields.h"

// Writes the cell of value `field` in column `column`. Returns true when it
// is the state cell of the state HALT: the row is then finished and is the
// table's last.
bool write_cell(HtmlOut &out, const Columns &columns, ColumnIndex column, const char *field);

// Writes the cell of stage value `field` (prefix included) for stage `kind`.
void stage_cell(HtmlOut &out, const char *field, StageKind kind);

#endif
