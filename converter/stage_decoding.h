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

#include "common/listing_reader.h"
#include "converter/columns.h"
#include "converter/html_out.h"
#include "converter/stage_fields.h"

// Whether this build decodes the stage columns (tbl2html-cpu).
bool decodes_stages();

// Writes the cell of value `field` in column `column`. Returns true when it
// is the state cell of the state HALT: the row is then finished and is the
// table's last. With `listing`, a decoded stage cell names the source line
// of its pc in its title (a tooltip): <TD title="line 12: add r2, r2, r1">.
bool write_cell(HtmlOut &out, const Columns &columns, ColumnIndex column, const char *field,
                const Listing *listing = nullptr);

// Writes the cell of stage value `field` (prefix included) for stage `kind`.
void stage_cell(HtmlOut &out, const char *field, StageKind kind, const Listing *listing = nullptr);

#endif
