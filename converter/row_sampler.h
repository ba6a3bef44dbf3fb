// The patterns of a table file, sampled on the clock grid.
//
// A pattern line holds a time, a '>', the input values, a '=' and the output
// values, separated by blanks:
//
//     50> 1 0 = 0003 00A1
//
// Lines run to the end of the file or to a line beginning with ';'. A line is
// shown when its time lies within 0.001 of a grid point start + k * period,
// and not before start; it becomes one row: the time, then one cell per
// output value.
#ifndef CONVERTER_ROW_SAMPLER_H
#define CONVERTER_ROW_SAMPLER_H

#include "columns.h"
#include "html_out.h"
#include "line_reader.h"

constexpr double GRID_TOLERANCE = 0.001;

// Whether a line at `time` is shown. A period of 0 makes the distance to the
// grid not a number, which the tolerance test lets through: every line from
// `start` on is shown.
bool on_grid(double time, double start, double period);

// Reads the pattern lines from `input` and writes the rows of those on the
// grid on `out`. A line whose time does not scan is skipped.
void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period);

#endif
