// Lining the hardware's clock cycles up with the model's diagram rows.
//
//   cycles: the row whose ncycles is k is the hardware's cycle k, compared
//           with the diagram's row k (the first of several rows with one
//           count); memory rows included, the hardware waiting for memory.
//   order:  the rows in order against the diagram's cycle rows in order,
//           memory rows left out, and a row whose three stages repeat the row
//           before (a stall the model does not have) skipped; the HALT row
//           is always compared. For hardware without the memory wait.
//
// Either way the HALT row stands for the model's stopping cycle.
#ifndef CHECKER_ALIGNMENT_H
#define CHECKER_ALIGNMENT_H

#include "checker/hardware_table.h"
#include "simulator/model_cycles.h"

#include <cstdint>
#include <vector>

enum AlignMode { ALIGN_CYCLES, ALIGN_ORDER };

// In order: the rows skipped as stalls right before a kept row, since the
// row kept before it. One of them may be the fault, so a difference names
// them by their times.
constexpr int SKIPPED_TIMES_NAMED = 4;
struct SkippedStalls {
    int count;
    char times[SKIPPED_TIMES_NAMED][TIME_TEXT_SIZE]; // of the first SKIPPED_TIMES_NAMED
};

// The hardware cycles an alignment can use, in table order.
struct HardwareCycles {
    std::vector<HardwareRow> rows;
    std::vector<SkippedStalls> skipped; // one for each of `rows`'

    int halt_row;          // the HALT row's index, or -1
    std::uint64_t highest; // the highest known count among all the cycles
    TimeTrouble times;     // a line whose time is below an earlier row's, or not finite
};

// Reads the table's cycles, keeping those `mode` can pair with the
// `wanted` model cycles: memory stays bounded whatever the table's length.
void collect_cycles(LineReader &input, const Columns &columns, double start, double period,
                    AlignMode mode, int wanted, HardwareCycles &hardware);

// For every model cycle, the index of the hardware row it is compared with,
// or -1 when there is none.
void align_cycles(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                  int rows_of[MODEL_CYCLE_LIMIT]);

#endif
