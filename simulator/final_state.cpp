#include "final_state.h"

#include "run_counts.h"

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
}

bool pipeline_agrees(const Simulation &sim, const FinalStateDifferences &differences) {
    return pipeline_agrees(sim, count_run(sim), differences);
}

bool pipeline_agrees(const Simulation &sim, const RunCounts &counts,
                     const FinalStateDifferences &differences) {
    bool short_of_end = sim.pipeline.halted && counts.retired < sim.reference.count;
    return counts.mismatches == 0 && !short_of_end && same_final_state(differences);
}

bool pipeline_agrees(const Simulation &sim) {
    FinalStateDifferences differences;
    compare_final_state(sim, differences);
    return pipeline_agrees(sim, differences);
}
