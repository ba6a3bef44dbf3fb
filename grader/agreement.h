// "Pipeline agrees", as the summary's `agrees` decides it (final_state.h):
// no red cell, no halt short of the reference's end, and the same registers
// r1..r7 and memory at the end. A store through a stale base shows no red
// cell (a store's ok cell compares its pc and the value stored), yet leaves
// memory wrong: it does not agree.
#ifndef GRADER_AGREEMENT_H
#define GRADER_AGREEMENT_H

#include "simulator/simulation.h"

#include <string>

// True when the pipeline agrees; otherwise `why` says, in words, the first
// thing that differs.
bool agreement_of(const Simulation &sim, std::string &why);

#endif
