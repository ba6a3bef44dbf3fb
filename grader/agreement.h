// "Pipeline agrees": the pipeline's ok column has no red cell, and the run
// left the registers r1..r7 and memory as the reference run left them. A
// store through a stale base shows no red cell (a store's ok cell compares
// its pc and the value stored), yet leaves memory wrong: it does not agree.
#ifndef GRADER_AGREEMENT_H
#define GRADER_AGREEMENT_H

#include "simulation.h"

#include <string>

// True when the pipeline agrees; otherwise `why` says the first thing that differs.
bool pipeline_agrees(const Simulation &sim, std::string &why);

#endif
