// The model's side: what the hardware's stage registers should hold, cycle by
// cycle, taken from the pipeline model's records.
//
// Each diagram row is one cycle; a memory row (the extra cycle a lw or sw
// takes) is a cycle in which hardware with a memory wait holds what the row
// before showed. The stopping cycle (the halt word in WB) writes no row but
// is the cycle the hardware's HALT row stands for.
#ifndef CHECKER_MODEL_CYCLES_H
#define CHECKER_MODEL_CYCLES_H

#include "converter/stage_fields.h"
#include "simulator/pipeline.h"

enum ExpectKind {
    EXPECT_EMPTY,       // the stage holds nothing: its value is 0
    EXPECT_WORD,        // an instruction, compared field by field
    EXPECT_BEHIND_HALT, // a word fetched behind the halt word: 0, or any value with the halt flag
};

struct Expectation {
    ExpectKind kind;
    unsigned pc; // 8 bits
    bool halt;   // the halt word itself: its opcode and registers are not compared
    int op;      // IF
    int registers[STAGE_REGISTERS]; // ID, EX: destination, then the two sources
};

struct StageExpectation {
    Expectation shown; // the stage as the diagram shows it
    // In the row where a taken branch or jump in EX empties IF and ID, the
    // hardware may still show the words it is about to flush.
    bool flushing;
    Expectation flushed;
};

struct ModelCycle {
    int number;  // the diagram's row number
    int record;  // the PipelineRun cycle it comes from
    bool memory; // a memory row: the stages of its cycle row, held
    bool stop;   // the stopping cycle
    StageExpectation stages[STAGE_COUNT];
};

constexpr int MODEL_CYCLE_LIMIT = CYCLE_LIMIT + 2; // rows numbered up to 256, and the stop

struct ModelCycles {
    ModelCycle cycles[MODEL_CYCLE_LIMIT];
    int count;
    bool halted; // the run ends with the halt word in WB, not at the cycle limit
};

// The value a stage register holding `e` has (stage_fields.h): for an
// instruction its pc, halt flag and opcode (IF) or registers, with `filler`
// in bits 2-0 of ID and EX, which are not read; 0 for an empty stage, and
// `behind_halt` for a word fetched behind the halt word.
unsigned stage_value(const Expectation &e, StageKind kind, unsigned filler, unsigned behind_halt);

// The cycles to compare: every cycle row, the memory rows when
// `memory_rows`, and the stopping cycle when `with_stop` and the run halted.
void model_cycles(const PipelineRun &run, bool memory_rows, bool with_stop, ModelCycles &model);

#endif
