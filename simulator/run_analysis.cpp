/*
 * Analyses a run in dependency order: the verdict needs the counts and the differences, and the
 * explanation is built from the differences.
 */
#include "simulator/run_analysis.h"

void analyse_run(const Simulation &sim, bool explain, RunAnalysis &analysis,
                 const Listing *listing) {
    analysis.counts = count_run(sim);
    compare_final_state(sim, analysis.differences);
    analysis.agrees = pipeline_agrees(sim, analysis.counts, analysis.differences);
    analysis.explained = explain;
    if (explain) explain_run(sim, analysis.differences, analysis.explanation, listing);
}
