// The converter's page of a table file: a heading cell for every output
// signal, then a row for every sampled pattern line.
//
//   <TH>pc                          one heading cell a name, escaped
//   <TR ALIGN=CENTER><TD>50         the time as %g writes it, then a cell a
//   <TD>0003<TD>0012<BR>lui ...     value (stage_decoding.h chooses which)
#ifndef CONVERTER_TABLE_PAGE_H
#define CONVERTER_TABLE_PAGE_H

#include "common/line_reader.h"
#include "common/listing_reader.h"
#include "converter/columns.h"
#include "converter/html_out.h"

// Reads the header from `input` and writes one heading cell per output
// signal on `out`, adding each to `columns`.
void write_heading(LineReader &input, HtmlOut &out, Columns &columns);

// Reads the pattern lines from `input` and writes the rows of those on the
// grid on `out`. A line whose time does not scan is skipped. With `listing`,
// decoded stage cells name their source lines (stage_decoding.h).
void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period, const Listing *listing = nullptr);

#endif
