// The whole run as one JSON object, for tools that follow the pipeline cycle
// by cycle (a stepper, a grading script), built from the run's records alone:
//
//   {"program": NAME, "forwarding": BOOL, "loaded_words": COUNT,
//    "loaded_memory": [WORD, ...],
//    "reference": {"trace": [{"pc", "mnemonic", "rd", "value", "address",
//                             "registers"}, ...],
//                  "registers": [r1..r7], "memory": [WORD, ...]},
//    "rows": [ROW, ...],
//    "pipeline": {"registers": [r1..r7], "memory": [WORD, ...]}}
//
// One ROW per numbered row of the diagram, in order. A cycle row:
//
//   {"row": N, "kind": "cycle", "IF": STAGE, "ID": STAGE, "EX": STAGE, "WB": STAGE,
//    "ok": {"compared", "red", "shown_pc", "shown_value"}, "squashed": BOOL,
//    "registers": [r1..r7],
//    "hazards": [{"register", "operand", "forwarded"}, ...],
//    "stale_reads": [{"register", "harmless"}, ...]}
//
// where STAGE is {"valid", "pc", "word", "mnemonic", "halt", "rd", "rs1",
// "rs2"}; EX adds "reads" (the registers its opcode uses, as operands a then
// b), "a", "b", "forwarded_a", "forwarded_b", "result", and for a load or
// store "address" and "data" (null else); WB adds "value".
// A memory row: {"row": N, "kind": "memory", "address", "access" ("load" or
// "store"), "value", "in_range"}.
//
// "hazards" are EX's reads (as in "reads", a register named for both
// operands once) of a register that the instruction in WB writes in the same
// cycle, harmful, harmless or forwarded; "stale_reads" those of them not
// forwarded, which read the register file's old value. "harmless" is true
// when the old value was both the one being written back and the
// reference's, false when not, null where the instruction in EX was not held
// against the reference (it ran off the reference's path or past its end).
//
// A trace entry's "registers" are r1..r7 after it ran. Its "address" is null but for a load or store, as in the
// trace table. Numbers are unsigned, as in the summary. Later additions add
// members.
#ifndef SIMULATOR_CYCLES_JSON_H
#define SIMULATOR_CYCLES_JSON_H

#include "common/listing_reader.h"
#include "simulator/run_analysis.h"
#include "simulator/simulation.h"

#include <cstdio>

// With `listing`, every stage and trace entry also has "line", the source
// line of its pc (null where no word of the listing stands).
// `analysis` must hold the explanation: the stale reads' verdicts are its.
void write_cycles(std::FILE *out, const char *hex_name, const Simulation &sim,
                  const RunAnalysis &analysis, const Listing *listing = nullptr);

#endif
