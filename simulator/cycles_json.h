// The whole run as one JSON object, for tools that follow the pipeline cycle
// by cycle (a stepper, a grading script), built from the run's records alone:
//
//   {"program": NAME, "forwarding": BOOL, "loaded_words": COUNT,
//    "loaded_memory": [WORD, ...],
//    "reference": {"trace": [{"pc", "mnemonic", "rd", "value", "address"}, ...],
//                  "registers": [r1..r7], "memory": [WORD, ...]},
//    "rows": [ROW, ...],
//    "pipeline": {"registers": [r1..r7], "memory": [WORD, ...]}}
//
// One ROW per numbered row of the diagram, in order. A cycle row:
//
//   {"row": N, "kind": "cycle", "IF": STAGE, "ID": STAGE, "EX": STAGE, "WB": STAGE,
//    "ok": {"compared", "red", "shown_pc", "shown_value"}, "squashed": BOOL,
//    "registers": [r1..r7]}
//
// where STAGE is {"valid", "pc", "word", "mnemonic", "halt", "rd", "rs1",
// "rs2"}; EX adds "reads" (the registers its opcode uses, as operands a then
// b), "a", "b", "forwarded_a", "forwarded_b" and "result"; WB adds "value".
// A memory row: {"row": N, "kind": "memory", "address", "access" ("load" or
// "store"), "value", "in_range"}.
//
// A trace entry's "address" is null but for a load or store, as in the
// trace table. Numbers are unsigned, as in the summary. Later additions add
// members.
#ifndef SIMULATOR_CYCLES_JSON_H
#define SIMULATOR_CYCLES_JSON_H

#include "listing_reader.h"
#include "simulation.h"

#include <cstdio>

// With `listing`, every stage and trace entry also has "line", the source
// line of its pc (null where no word of the listing stands).
void write_cycles(std::FILE *out, const char *hex_name, const Simulation &sim,
                  const Listing *listing = nullptr);

#endif
