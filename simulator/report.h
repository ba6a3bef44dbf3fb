// The HTML report of a simulation.
//
// In this order: "<html>", the reference trace, the registers and memory the
// reference run left, the pipeline diagram, the registers and memory the
// pipeline run left. The report ends there, without a closing tag.
#ifndef SIMULATOR_REPORT_H
#define SIMULATOR_REPORT_H

#include "simulator/simulation.h"

#include <cstdio>

void write_report(std::FILE *out, const Simulation &sim);

#endif
