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

#include "simulator/machine.h"
#include "simulator/run_counts.h"
#include "simulator/simulation.h"

struct RegisterDifference {
    int reg; // 1..7
    Word reference, pipeline;
};

struct MemoryDifference {
    int address;
    Word reference, pipeline;
};

// A load or store of an instruction the pipeline retired that went to
// another data address than the same trace entry's in the reference, as the
// two models computed them (base + offset, in memory or not: a store sent
// elsewhere differs even when both were skipped).
struct AccessDifference {
    int entry;     // the trace entry (0: the first)
    int pc, op;    // the instruction's
    int reference; // the reference's address; -1: its entry accesses no data word
    int pipeline;
    int row; // the diagram row of the pipeline's access (its cycle in EX)
};

struct FinalStateDifferences {
    RegisterDifference registers[REGISTER_COUNT];
    int register_count;
    MemoryDifference memory[MEMORY_SIZE];
    int memory_count;
    AccessDifference accesses[CYCLE_LIMIT];
    int access_count;
};

// The registers r1..r7 and the memory words, in order, whose values differ
// between the end of the reference run and the end of the pipeline run; and
// the accesses of retired instructions that went elsewhere, in order. Words
// fetched behind the halt never retire, and the stopping cycle's instruction
// neither: they have no counterpart and are not held against one.
void compare_final_state(const Simulation &sim, FinalStateDifferences &differences);

// True when the final registers and memory are the same.
inline bool same_final_state(const FinalStateDifferences &d) {
    return d.register_count == 0 && d.memory_count == 0;
}

// Whether the pipeline ran the reference's run: no ok cell is red, both
// runs end with the same registers r1..r7 and the same memory, the pipeline
// halted if and only if the reference halted, and not short of the
// reference's end (a jump to the halt word leaves every cell white), and
// every access of a retired instruction went to its trace entry's address.
bool pipeline_agrees(const Simulation &sim, const RunCounts &counts,
                     const FinalStateDifferences &differences);
bool pipeline_agrees(const Simulation &sim, const FinalStateDifferences &differences);
bool pipeline_agrees(const Simulation &sim);

#endif
