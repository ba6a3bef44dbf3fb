/*
 * Makes one pass over the pipeline's cycle records, then adds up the range messages of both runs.
 */
#include "simulator/run_counts.h"

#include "simulator/run_messages.h"

RunCounts count_run(const Simulation &sim) {
    const PipelineRun &run = sim.pipeline;
    RunCounts counts{};
    for (int n = 0; n < run.count; ++n) {
        const CycleRecord &c = run.cycles[n];
        // Each flag adds 0 or 1; this stands before the break so that the stopping cycle's
        // forwardings count.
        counts.forwardings += c.operands.forwarded_a + c.operands.forwarded_b;
        if (n == rows_of(run)) break; // the stopping cycle: no row, nothing compared
        counts.last_row = last_row_of(c);
        counts.memory_rows += c.ex_stage.mem_access;
        // With 10 rows, a redirect at n = 7 adds 1: row index 9 exists, index 10 does not.
        if (c.redirected) counts.squashed += (n + 2 < rows_of(run)) + (n + 3 < rows_of(run));
        if (!c.retired.valid) continue;
        counts.retired += 1;
        if (c.retired.matches) continue;
        counts.mismatches += 1;
        if (counts.first_mismatch_row == 0) counts.first_mismatch_row = c.number;
    }
    counts.out_of_range = range_messages(sim.reference) + range_messages(sim.pipeline);
    return counts;
}
