/*
 * Reads one sampled line of the hardware's table into a HardwareRow. read_table_header settles
 * which column has which role, and read_hardware_row then visits the line's fields, passing stage
 * fields through read_stage. Text that does not scan as hexadecimal is marked unknown instead of
 * stopping the read.
 */
#include "checker/hardware_table.h"

#include "common/scan_hex.h"
#include "converter/header_reader.h"

#include <cstring>

namespace {

const char RESET_STATE[] = "RESET";

void copy_text(char *to, const char *text) {
    std::strncpy(to, text, READING_TEXT_SIZE - 1);
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    to[READING_TEXT_SIZE - 1] = '\0';
}

} // namespace

void read_table_header(LineReader &input, Columns &columns) {
    read_header(input, columns, [](char *name) { drop_line_feed(name); });
}

bool has_stage_columns(const Columns &columns) {
    return columns.if_col >= 0 && columns.id_col >= 0 && columns.ex_col >= 0;
}

StageReading read_stage(const char *field) {
    StageReading reading{};
    copy_text(reading.text, field);
    std::uint64_t value = 0;
    // The length is tested first, so the offset cannot point past the terminator of a short field.
    reading.known =
        std::strlen(field) > STAGE_PREFIX && scan_hex_exactly(field + STAGE_PREFIX, value);
    reading.value = reading.known ? static_cast<unsigned>(value) : 0;
    return reading;
}

void read_hardware_row(const Columns &columns, const ScannedTime &time, char *values,
                       const char *end, HardwareRow &row) {
    // Columns missing from the line keep these zeros: count_known, reset and halt stay false.
    std::memset(&row, 0, sizeof row);
    format_time(time, row.time);
    const ColumnIndex stage_cols[STAGE_COUNT] = {columns.if_col, columns.id_col, columns.ex_col};
    for (StageReading &stage : row.stages)
        stage = read_stage(""); // a line too short for its column: no value
    for_each_value(values, end, [&](ColumnIndex column, char *field) {
        drop_line_feed(field);
        for (int k = 0; k < STAGE_COUNT; ++k) {
            if (column == stage_cols[k]) row.stages[k] = read_stage(field);
        }
        if (column == columns.ncycles_col) row.count_known = scan_hex_exactly(field, row.count);
        if (column == columns.state_col) {
            const char *state = after_prefix(field, STATE_PREFIX);
            row.halt = is_halt_state(state);
            row.reset = std::strcmp(state, RESET_STATE) == 0;
        }
        return false;
    });
}
