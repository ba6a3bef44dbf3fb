// The run in one JSON object, for scripts that grade many programs: whether
// each model halted, what each left in the registers and memory, and how
// often the pipeline's ok column disagreed.
//
//   {"program": NAME, "forwarding": BOOL,
//    "reference": {"halted", "instructions", "registers", "memory"},
//    "pipeline": {"halted", "cycles", "retired", "mismatches",
//                 "first_mismatch_cycle", "forwardings", "registers", "memory",
//                 "agrees"},
//    "out_of_range": COUNT,
//    "differences": {"registers": [{"register", "reference", "pipeline"}],
//                    "memory": [{"address", "reference", "pipeline"}]},
//    "out_of_range_accesses": [{"run", "pc", "cycle", "address", "access"}],
//    "loaded_words": COUNT,
//    "causes": [{"cycle", "pc", "kind", "register", "read_cycle", "writer_pc",
//                "address", "summarised", "advice"}]}
//
// Registers (r1..r7) and memory words are unsigned numbers, as the report's
// hexadecimal cells show them. `agrees` and `differences` are those of
// final_state.h: a grader takes `agrees`, not a count of red cells. The
// causes are the explanation's (explain.h), one object a cause; members that
// do not apply are null. With a listing (the source lines), a cause also has
// "line", the source line of its pc, after "pc", and "writer_line", that of
// its writer_pc, after "writer_pc" (null where the pc is).
#ifndef SIMULATOR_SUMMARY_H
#define SIMULATOR_SUMMARY_H

#include "common/listing_reader.h"
#include "simulator/run_analysis.h"
#include "simulator/simulation.h"

#include <cstdio>

// Written from the run's analysis, which must hold the explanation.
void write_summary(std::FILE *out, const char *hex_name, const Simulation &sim,
                   const RunAnalysis &analysis, const Listing *listing);

#endif
