/*
 * Sets the end of the reference run against the end of the pipeline run and reduces the result to
 * one verdict. compare_final_state resets the three counts and fills the caller's record; entries
 * past a count keep whatever they held. The pipeline_agrees overloads chain: one builds the
 * record, one counts the run, and one decides from both, so a record passed in must already be
 * filled from the same sim.
 */
#include "simulator/final_state.h"

#include "simulator/run_counts.h"

void compare_final_state(const Simulation &sim, FinalStateDifferences &differences) {
    const Machine &reference = sim.after_reference, &pipeline = sim.after_pipeline;
    differences.register_count = 0;
    for (int r = 1; r < REGISTER_COUNT; ++r) {
        if (reference.registers[r] == pipeline.registers[r]) continue;
        differences.registers[differences.register_count++] =
            RegisterDifference{r, reference.registers[r], pipeline.registers[r]};
    }
    // Words from the loaded length on are never stored to and stay 0 in
    // both; every word is compared all the same.
    differences.memory_count = 0;
    for (int a = 0; a < MEMORY_SIZE; ++a) {
        if (reference.memory[a] == pipeline.memory[a]) continue;
        differences.memory[differences.memory_count++] =
            MemoryDifference{a, reference.memory[a], pipeline.memory[a]};
    }
    // The instruction leaving WB in a row was in EX the cycle before, and is
    // trace entry `entry` while the two runs agree.
    differences.access_count = 0;
    const PipelineRun &run = sim.pipeline;
    int entry = 0;
    for (int n = 1; n < rows_of(run); ++n) {
        if (!run.cycles[n].retired.valid) continue;
        // Taken before the memory test, so instructions without an access use up an index too: if
        // add, load and store retire in turn, the store gets k = 2.
        int k = entry++;
        const CycleRecord &ex = run.cycles[n - 1];
        if (!ex.ex_stage.mem_access) continue;
        const ReferenceRun &r = sim.reference;
        bool counterpart = k < r.count && accesses_memory(r.trace[k].op);
        int wanted = counterpart ? r.trace[k].address : -1;
        // Without a counterpart the access is recorded whatever its address.
        if (counterpart && wanted == ex.ex_stage.address) continue;
        differences.accesses[differences.access_count++] =
            AccessDifference{k,      ex.ex_stage.head.pc, field_op(ex.ex_stage.head.word),
                             wanted, ex.ex_stage.address, ex.number};
    }
}

bool pipeline_agrees(const Simulation &sim, const FinalStateDifferences &differences) {
    return pipeline_agrees(sim, count_run(sim), differences);
}

bool pipeline_agrees(const Simulation &sim, const RunCounts &counts,
                     const FinalStateDifferences &differences) {
    // Halting after 7 retirements against a reference count of 10 is short; a pipeline that never
    // halted is judged by the halted comparison instead.
    bool short_of_end = sim.pipeline.halted && counts.retired < sim.reference.count;
    return counts.mismatches == 0 && !short_of_end && same_final_state(differences) &&
           sim.pipeline.halted == sim.reference.halted && differences.access_count == 0;
}

bool pipeline_agrees(const Simulation &sim) {
    FinalStateDifferences differences;
    compare_final_state(sim, differences);
    return pipeline_agrees(sim, differences);
}
