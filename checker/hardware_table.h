// The hardware's side: the table file of a logic simulation of the processor,
// read as a list of clock cycles.
//
// The header names the columns; IF, ID and EX (the stage registers) must be
// there, ncycles (the cycle counter) and state (the control state) may be.
// The sampled pattern lines up to and including the first one in the state
// HALT are the hardware's cycles; lines before the counter first reaches 1
// and lines in the state RESET are not. The checker is strict where the
// converter only shows: a stage value or a count with anything but
// hexadecimal digits where the number belongs is unknown.
#ifndef CHECKER_HARDWARE_TABLE_H
#define CHECKER_HARDWARE_TABLE_H

#include "common/line_reader.h"
#include "converter/columns.h"
#include "converter/row_sampler.h"
#include "converter/stage_fields.h"
#include "converter/time_format.h"

#include <cmath>
#include <cstdint>

constexpr std::size_t READING_TEXT_SIZE = 24; // of a value's text kept for the report

// One stage register as the table shows it.
struct StageReading {
    bool known; // false: no value there, or not a hexadecimal number (X)
    unsigned value;
    char text[READING_TEXT_SIZE]; // the field as read, cut to fit
};

struct HardwareRow {
    char time[TIME_TEXT_SIZE]; // as the converter writes the time cell
    bool count_known;
    std::uint64_t count; // ncycles, when count_known
    StageReading stages[STAGE_COUNT];
    bool reset; // the state RESET
    bool halt;  // the state HALT
};

// The header: the columns' roles, the names read without their line feed.
void read_table_header(LineReader &input, Columns &columns);

// Whether the three stage columns are there.
bool has_stage_columns(const Columns &columns);

// Reads the values of a sampled line (`values` up to `end`, as the row
// sampler hands it) at `time` into `row`.
void read_hardware_row(const Columns &columns, const ScannedTime &time, char *values,
                       const char *end, HardwareRow &row);

// A stage field, strictly: more than STAGE_PREFIX characters, hexadecimal
// digits after them.
StageReading read_stage(const char *field);

// What makes a table's times untrustworthy: a row, sampled or not, whose
// time is smaller than an earlier row's (equal is fine), or a time that is
// not a finite number. Its line's number, or 0.
struct TimeTrouble {
    long unordered_line = 0;
    long not_finite_line = 0;
};

// Reads the patterns from `input` and calls `on_cycle(row)` for every
// hardware cycle, the HALT row last, until it returns true. The times of
// every row are read to the end all the same: one in `trouble` stops the
// reading, since a table out of time order has no cycles to trust.
template <typename OnCycle>
void read_hardware_cycles(LineReader &input, const Columns &columns, double start, double period,
                          TimeTrouble &trouble, OnCycle &&on_cycle) {
    bool counting = columns.ncycles_col < 0; // without a counter every row counts
    bool done = false;
    bool timed = false;
    double last_time = 0;
    trouble = TimeTrouble{};
    auto on_time = [&](const ScannedTime &time) {
        if (!std::isfinite(time.value)) {
            trouble.not_finite_line = input.line_number;
            return true;
        }
        if (timed && time.value < last_time) {
            trouble.unordered_line = input.line_number;
            return true;
        }
        timed = true;
        last_time = time.value;
        return false;
    };
    auto on_row = [&](const ScannedTime &time, char *values, const char *end) {
        if (done) return false;
        HardwareRow row;
        read_hardware_row(columns, time, values, end, row);
        counting = counting || (row.count_known && row.count >= 1);
        // A HALT before the count ends it all the same.
        done = !counting || row.reset ? row.halt : on_cycle(row) || row.halt;
        return false;
    };
    sample_rows(input, start, period, on_row, on_time);
}

#endif
