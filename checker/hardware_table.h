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

#include "columns.h"
#include "line_reader.h"
#include "row_sampler.h"
#include "stage_fields.h"
#include "time_format.h"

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

// Reads the patterns from `input` and calls `on_cycle(row)` for every
// hardware cycle, the HALT row last; stops early when it returns true. A
// sampled row whose time is smaller than the one before it (equal is fine)
// stops the reading too, with its line's number in `unordered_line` (else 0):
// a table out of time order has no cycles to trust.
template <typename OnCycle>
void read_hardware_cycles(LineReader &input, const Columns &columns, double start, double period,
                          long &unordered_line, OnCycle &&on_cycle) {
    bool counting = columns.ncycles_col < 0; // without a counter every row counts
    bool timed = false;
    double last_time = 0;
    unordered_line = 0;
    sample_rows(input, start, period, [&](const ScannedTime &time, char *values, const char *end) {
        if (timed && time.value < last_time) {
            unordered_line = input.line_number;
            return true;
        }
        timed = true;
        last_time = time.value;
        HardwareRow row;
        read_hardware_row(columns, time, values, end, row);
        counting = counting || (row.count_known && row.count >= 1);
        if (!counting || row.reset) return row.halt; // a HALT before the count ends it all the same
        return on_cycle(row) || row.halt;
    });
}

#endif
