// The converter's entry: the command line, its messages and files.
//
//   tbl2html tblfile [outfile period start]
//   tbl2html-cpu [--listing FILE] tblfile [outfile period start]
//
// The table file's output signals become the columns of an HTML table, and
// the pattern lines whose time falls on the grid start, start + period, ...
// become its rows (period 20 and start 30 when not given).
#ifndef CONVERTER_DRIVER_H
#define CONVERTER_DRIVER_H

#include "common/listing_reader.h"
#include "converter/vcd_options.h"

#include <cstdio>

// Converts the table file read from `table` into the HTML table written on
// `out`. `period_text` and `start_text` are the sampling arguments as given,
// or null; one that does not scan as a number (scan_number) leaves its default.
// Leaves both streams open and returns the exit status: 0, or 1 when a line
// of the table is longer than a line may be (line_reader.h), said on standard
// error with `table_name`; the table written then has no end. With `listing`
// (tbl2html-cpu --listing), decoded stage cells name their source lines. A
// value change dump is read as the table it gives (vcd_table.h), its roles
// and states as `dump_options` has them (default: default_vcd_options); a
// malformed one is said as a line too long is, with status 1.
int convert_table(std::FILE *table, const char *table_name, std::FILE *out, const char *period_text,
                  const char *start_text, const Listing *listing = nullptr,
                  const VcdOptions *dump_options = nullptr);

// The whole program. Usage and file errors go to standard output with status
// 1; a table that could not be written fully is reported on standard error,
// also with status 1. Returns the exit status; never ends the process.
// `program_name` is what --help and --version call it.
int tbl2html_main(int argc, char **argv, const char *program_name);

#endif
