// Comparing each model cycle with the hardware row lined up with it.
//
// Per stage: the pc (8 bits) and the halt flag, then the opcode (IF) or the
// three register numbers (ID, EX); bits 2-0 of ID and EX are not compared,
// nor are the opcode and registers of the halt word. An empty stage expects
// 0; a stage behind the halt word 0 or any value with the halt flag; in a
// flushing row IF and ID may also hold the words being flushed. An unknown
// value always differs. The HALT row must stand where the model stops.
#ifndef CHECKER_COMPARISON_H
#define CHECKER_COMPARISON_H

#include "checker/alignment.h"

enum CycleFault {
    FAULT_NONE,
    FAULT_NO_ROW,        // no row has this cycle's count
    FAULT_TABLE_ENDS,    // the table ends before this cycle
    FAULT_HALTED_BEFORE, // the hardware reached HALT before this cycle
    FAULT_HALT_EARLY,    // the hardware's HALT row stands at a cycle the model runs on from
    FAULT_HALT_LATE,     // the model stops here, the hardware is not at HALT
};

struct CycleCheck {
    int row; // the hardware row, or -1
    bool stage_differs[STAGE_COUNT];
    CycleFault fault;
    bool differs;
};

struct CheckResult {
    CycleCheck cycles[MODEL_CYCLE_LIMIT];
    int differing;
    int first; // the first differing cycle's index, or -1
};

// Whether stage `kind` reading `reading` is what `expected` allows.
bool stage_agrees(const StageExpectation &expected, StageKind kind, const StageReading &reading);

void compare_cycles(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                    const int rows_of[MODEL_CYCLE_LIMIT], CheckResult &result);

// The cycle the hardware's HALT row stands for: its count, or in order the
// number of the model cycle it is lined up with.
int hardware_halt_cycle(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode);

#endif
