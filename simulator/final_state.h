// The two runs' final states side by side: which registers (r1..r7) and
// which memory words the pipeline ended with other values in than the
// reference, and whether the pipeline agrees with the reference as a whole.
//
// An ok cell compares only an instruction's pc and value, so a store whose
// base register was read stale, or a register written wrong and never read
// again, leaves every cell white; the final state still shows it. Nothing
// here writes output: the summary, the explanation and a class grader all
// read the same record.
#ifndef SIMULATOR_FINAL_STATE_H
#define SIMULATOR_FINAL_STATE_H

#include "machine.h"
#include "run_counts.h"
#include "simulation.h"

struct RegisterDifference {
    int reg; // 1..7
    Word reference, pipeline;
};

struct MemoryDifference {
    int address;
    Word reference, pipeline;
};

struct FinalStateDifferences {
    RegisterDifference registers[REGISTER_COUNT];
    int register_count;
    MemoryDifference memory[MEMORY_SIZE];
    int memory_count;
};

// The registers r1..r7 and the memory words, in order, whose values differ
// between the end of the reference run and the end of the pipeline run.
void compare_final_state(const Simulation &sim, FinalStateDifferences &differences);

// True when the final states are the same.
inline bool same_final_state(const FinalStateDifferences &d) {
    return d.register_count == 0 && d.memory_count == 0;
}

// Whether the pipeline agrees with the reference: no ok cell is red, the
// pipeline did not halt short of the reference's end (a jump to the halt
// word leaves every cell white), and both runs end with the same registers
// r1..r7 and the same memory.
bool pipeline_agrees(const Simulation &sim, const RunCounts &counts,
                     const FinalStateDifferences &differences);
bool pipeline_agrees(const Simulation &sim, const FinalStateDifferences &differences);
bool pipeline_agrees(const Simulation &sim);

#endif
