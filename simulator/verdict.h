// What happened in a run, in one line: the summary's `verdict`, the
// explanation's first sentence and, on a terminal, the line on standard
// error. Made from the run's analysis alone.
#ifndef SIMULATOR_VERDICT_H
#define SIMULATOR_VERDICT_H

#include "simulator/run_analysis.h"
#include "simulator/simulation.h"

#include <string>

// "The pipeline differs from the reference: 2 red ok cells (cycles 6, 8) and
// r2 wrong at the end; cause: a read-after-write hazard on r1 in cycle 4."
// The cause is the first the explanation found; `analysis` must hold it.
std::string verdict_of(const Simulation &sim, const RunAnalysis &analysis);

#endif
