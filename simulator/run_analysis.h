// One analysis of a run, built once after the simulation and read by every
// writer: the report's explanation, the summary, --cycles, the grader. None
// of them works anything out again.
//
// It is built only as far as the run's outputs need: the counts, the final
// state's differences and the verdict always (they are cheap, and the
// grader's and the summary's headline); the explanation (explain.h), with
// its reruns of the model for advice, only when asked for.
#ifndef SIMULATOR_RUN_ANALYSIS_H
#define SIMULATOR_RUN_ANALYSIS_H

#include "simulator/explain.h"
#include "simulator/final_state.h"
#include "simulator/run_counts.h"
#include "simulator/simulation.h"

struct RunAnalysis {
    RunCounts counts;
    FinalStateDifferences differences;
    bool agrees;    // pipeline_agrees (final_state.h)
    bool explained; // false: `explanation` was not built and holds nothing
    Explanation explanation;
};

// Analyses `sim`; with `explain`, the explanation too. A RunAnalysis is
// some hundred KiB: the caller keeps it off the stack, as the Simulation.
// With `listing` (the run's source lines), the advice is checked on the
// source.
void analyse_run(const Simulation &sim, bool explain, RunAnalysis &analysis,
                 const Listing *listing = nullptr);

#endif
