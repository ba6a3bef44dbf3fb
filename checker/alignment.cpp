/*
 * Chooses which hardware rows to keep while the table is read, then maps every model cycle to one
 * of them. align_cycles must get the mode that collect_cycles ran with, since it relies on that
 * choice of rows and on halt_row. The two sides meet in indexes into hardware.rows, with -1 for a
 * cycle that has no row.
 */
#include "checker/alignment.h"

#include <climits>
#include <cstring>

namespace {

// Unknown values have no number to compare, so their texts decide; a known and an unknown reading
// never match.
bool same_reading(const StageReading &a, const StageReading &b) {
    if (a.known != b.known) return false;
    return a.known ? a.value == b.value : std::strcmp(a.text, b.text) == 0;
}

bool repeats(const HardwareRow &row, const HardwareRow &before) {
    for (int k = 0; k < STAGE_COUNT; ++k) {
        if (!same_reading(row.stages[k], before.stages[k])) return false;
    }
    return true;
}

} // namespace

void collect_cycles(LineReader &input, const Columns &columns, double start, double period,
                    AlignMode mode, int wanted, HardwareCycles &hardware) {
    hardware.rows.clear();
    hardware.skipped.clear();
    hardware.halt_row = -1;
    hardware.highest = 0;
    bool seen[MODEL_CYCLE_LIMIT + 1] = {};
    HardwareRow before;
    bool has_before = false;
    SkippedStalls stalls{};
    read_hardware_cycles(
        input, columns, start, period, hardware.times, [&](const HardwareRow &row) {
            if (row.count_known && row.count > hardware.highest) hardware.highest = row.count;
            bool keep = row.halt;
            // Apart from HALT rows, only the first row of each count is kept, which bounds the
            // memory. A count above the limit would overrun seen, and no model cycle pairs with
            // it.
            if (mode == ALIGN_CYCLES && row.count_known && row.count <= MODEL_CYCLE_LIMIT) {
                keep = keep || !seen[row.count];
                seen[row.count] = true;
            }
            // The comparison is with the row directly before, kept or not: stages A A A B keep the
            // first A and B, and B's skipped entry counts 2.
            if (mode == ALIGN_ORDER) keep = keep || !has_before || !repeats(row, before);
            before = row;
            has_before = true;
            if (keep) {
                if (row.halt) hardware.halt_row = static_cast<int>(hardware.rows.size());
                hardware.rows.push_back(row);
                hardware.skipped.push_back(stalls);
                stalls = SkippedStalls{};
            } else if (mode == ALIGN_ORDER) {
                if (stalls.count < SKIPPED_TIMES_NAMED)
                    std::memcpy(stalls.times[stalls.count], row.time, sizeof row.time);
                if (stalls.count < INT_MAX) stalls.count += 1;
            }
            // In order the rows past the model's cycles pair with nothing.
            return mode == ALIGN_ORDER && static_cast<int>(hardware.rows.size()) >= wanted;
        });
}

void align_cycles(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                  int rows_of[MODEL_CYCLE_LIMIT]) {
    int rows = static_cast<int>(hardware.rows.size());
    if (mode == ALIGN_ORDER) {
        for (int i = 0; i < model.count; ++i)
            rows_of[i] = i < rows ? i : -1;
        return;
    }
    int first[MODEL_CYCLE_LIMIT + 1];
    for (int &row : first)
        row = -1;
    // Only a HALT row can repeat a count here: if rows 4 and 5 both count 7 and row 5 is HALT,
    // first[7] is 4 and a stopping cycle 7 is moved to row 5 below.
    for (int r = 0; r < rows; ++r) {
        const HardwareRow &row = hardware.rows[r];
        if (row.count_known && row.count <= MODEL_CYCLE_LIMIT && first[row.count] < 0)
            first[row.count] = r;
    }
    for (int i = 0; i < model.count; ++i) {
        const ModelCycle &m = model.cycles[i];
        rows_of[i] = m.number <= MODEL_CYCLE_LIMIT ? first[m.number] : -1;
        // The stopping cycle is the HALT row's, when it has that count.
        int halt = hardware.halt_row;
        if (m.stop && halt >= 0 && hardware.rows[halt].count_known &&
            hardware.rows[halt].count == static_cast<std::uint64_t>(m.number))
            rows_of[i] = halt;
    }
}
