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

#include <cstdint>

constexpr double GRID_TOLERANCE = 0.001;

// Whether a line at `time` is shown. A period of 0 makes the distance to the
// grid not a number, which the tolerance test lets through: every line from
// `start` on is shown.
bool on_grid(double time, double start, double period);

// The same test in integers, for whole-number times on a grid whose start
// and period are whole numbers (the usual table): there the distance to the
// nearest grid point, computed as on_grid computes it, is exact and a whole
// number, so a time is shown exactly when it is not before start and
// time - start is a multiple of the period. The multiple is tested with a
// multiplication by the period's inverse instead of a division.
struct WholeGrid {
    bool usable = false; // start and period whole, 0 < |period| and |start| < 2^50
    std::int64_t start = 0;
    std::uint64_t limit = 0;       // the largest quotient of a multiple: (2^64 - 1) / |period|
    std::uint64_t odd_inverse = 0; // of |period| without its factors 2, modulo 2^64
    int twos = 0;                  // the factors 2 of |period|
};

WholeGrid whole_grid(double start, double period);

// on_grid(time, start, period) for a whole `time` below 2^50, when
// `grid.usable`.
bool on_whole_grid(const WholeGrid &grid, std::uint64_t time);

// Reads the pattern lines from `input` and writes the rows of those on the
// grid on `out`. A line whose time does not scan is skipped.
void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period);

#endif
