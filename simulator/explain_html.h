// The "Explanation" section appended to the report, formatted from the
// run's analysis (run_analysis.h): what explain.cpp decided, in words.
#ifndef SIMULATOR_EXPLAIN_HTML_H
#define SIMULATOR_EXPLAIN_HTML_H

#include "common/listing_reader.h"
#include "simulator/run_analysis.h"
#include "simulator/simulation.h"

#include <cstdio>

// An entry a red cell, the out-of-range accesses and the final state, then
// the run's figures. With `listing`, every pc named is followed by its
// source line, a link to "#line-N" ("0006 add (line 14: <code>add r2, r2,
// r1</code>)" heads an entry), and the section ends with the source, each
// line the target "line-N". `analysis` must hold the explanation.
void write_explanation(std::FILE *out, const char *hex_name, const Simulation &sim,
                       const RunAnalysis &analysis, const Listing *listing);

#endif
