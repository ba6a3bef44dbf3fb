// The patterns of a table file, sampled on the clock grid.
//
// A pattern line holds a time, a '>', the input values, a '=' and the output
// values, separated by blanks:
//
//     50> 1 0 = 0003 00A1
//
// Lines run to the end of the file or to a line beginning with ';'. A line is
// sampled when its time lies within 0.001 of a grid point start + k * period,
// and not before start. The sampler hands each sampled line to its caller:
// the converter writes it as a row, the checker reads its stage values.
#ifndef CONVERTER_ROW_SAMPLER_H
#define CONVERTER_ROW_SAMPLER_H

#include "common/line_reader.h"
#include "common/split_field.h"
#include "converter/columns.h"
#include "converter/time_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr double GRID_TOLERANCE = 0.001;
constexpr double DEFAULT_PERIOD = 20; // the clock period of the usual table
constexpr double DEFAULT_START = 30;  // its first falling edge after reset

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

// The sampling grid: start, period and, when they allow it, the integer test.
struct SamplingGrid {
    double start, period;
    WholeGrid whole;
};
SamplingGrid sampling_grid(double start, double period);

// Reads the time of pattern `line` (`length` bytes up to its terminating
// zero) into `time`, and `values`, the rest of the line after its first '>'
// (null when it has none); false when the time does not scan.
bool scan_line_time(char *line, std::size_t length, ScannedTime &time, char **values);

// Whether a time scan_line_time read lies on `grid`.
bool on_sampling_grid(const SamplingGrid &grid, const ScannedTime &time);

// split_field(text, ' ') on a text that ends at `end`, its terminating zero.
// Values are short and of varying length: eight characters are looked at
// together, as long as they lie within the text, so that most values end
// without a branch taken per character. The blank, the quote and the zero are
// all at or below '"': the first such character decides, and when it is not
// a blank the quote-aware cut takes over from the word it is in.
inline char *cut_at_blank(char *text, const char *end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t SEVENS = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t HIGHS = 0x8080808080808080u;
    constexpr std::uint64_t RAISE = 0x0101010101010101u * (0x7F - '"');
    for (; end - text >= 7; text += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text, sizeof word);
        // The high bit of every byte at or below '"' (the first one is the
        // lowest byte set).
        std::uint64_t low = ~(((word & SEVENS) + RAISE) | word) & HIGHS;
        if (low == 0) continue;
        char *stop = text + __builtin_ctzll(low) / 8;
        if (*stop != ' ') break;
        *stop = '\0';
        return stop + 1;
    }
#else
    (void)end;
#endif
    return split_field(text, ' ');
}

// The time of every pattern line, on the grid or not, unlooked at.
struct AnyTime {
    bool operator()(const ScannedTime &) const { return false; }
};

// Reads the pattern lines from `input` and calls `on_row(time, values, end)`
// for each one on the grid: `values` is the text after the line's first '='
// (null when it has none) and `end` the line's terminating zero. Before
// that, `on_time(time)` sees the time of every line whose time scans, on the
// grid or not. Stops at the end of the patterns or when either returns true.
template <typename OnRow, typename OnTime = AnyTime>
void sample_rows(LineReader &input, double start, double period, OnRow &&on_row,
                 OnTime &&on_time = OnTime{}) {
    SamplingGrid grid = sampling_grid(start, period);
    char *line = nullptr;
    std::size_t length = 0;
    while ((line = read_line(input, &length)) != nullptr && line[0] != ';') {
        ScannedTime time;
        char *values = nullptr;
        if (!scan_line_time(line, length, time, &values)) continue;
        if (on_time(time)) return;
        if (!on_sampling_grid(grid, time)) continue;
        if (on_row(time, split_field(values, '='), line + length)) return;
    }
}

// Calls `on_value(column, field)` for every output value in `text` (up to
// `end`, the line's terminating zero), numbering them from 0. Any run of
// blanks separates two values; a field beginning with '=' is no value, one
// beginning with the line feed ends the row; the last field keeps the line
// feed. Returns true when any call returned true.
template <typename OnValue> bool for_each_value(char *text, const char *end, OnValue &&on_value) {
    bool any = false;
    ColumnIndex column = 0;
    while (text != nullptr) {
        while (*text == ' ')
            ++text;
        char *field = text;
        text = cut_at_blank(text, end);
        if (field[0] == '=') continue;
        if (field[0] == '\n') break;
        any = on_value(column, field) || any;
        ++column;
    }
    return any;
}

#endif
