// The four-stage pipeline: IF fetch, ID decode, EX execute and memory access,
// WB register write-back.
//
// Each clock cycle runs the stages in that order. A stage reads the latch in
// front of it (the record the stage before left at the end of the previous
// cycle) and fills its own record; at the end of the cycle the records become
// the latches. EX reads its operands from the register file before WB writes
// it in the same cycle, so without forwarding an instruction that needs the
// result of the one directly ahead of it reads a stale value. Branches and
// jumps are resolved in EX and squash the two younger instructions.
#ifndef SIMULATOR_PIPELINE_H
#define SIMULATOR_PIPELINE_H

#include "common/isa.h"
#include "simulator/machine.h"
#include "simulator/reference.h"
#include "simulator/stage_records.h"

constexpr int CYCLE_LIMIT = 256;

// What EX read this cycle: the source registers named in ID, the values it
// computed with, and which of them came from WB instead of the register file.
struct Operands {
    int rs1, rs2;
    Word a, b;
    bool forwarded_a, forwarded_b;
};

struct Pipeline {
    Machine *machine;              // what IF fetches from, EX loads and stores, WB writes
    bool forwarding;               // EX takes an operand WB is about to write from WB
    const ReferenceRun *reference; // the trace the ok column compares with

    // The stages as this cycle fills them.
    IfRecord if_stage;
    IdRecord id_stage;
    ExRecord ex_stage;
    WbRecord wb_stage;
    // The latches: the stages as the previous cycle left them.
    IfRecord if_id;
    IdRecord id_ex;
    ExRecord ex_wb;

    int pc;      // next fetch address
    int cycle;   // cycle rows and memory rows numbered so far
    int retired; // next trace entry the ok column compares with
    // One value shared by EX, WB and the ok column and kept from cycle to
    // cycle: an EX case that computes nothing passes on what it last held.
    Word result;

    Operands operands;
    bool out_of_range; // EX's data address lay outside the loaded words
    bool redirected;   // a taken bne or a jalr in EX squashed IF and ID
};

// What the ok column shows for the instruction leaving WB.
struct Retirement {
    bool valid;   // false: WB is empty and nothing is compared
    bool matches; // the pipeline's pc and value are the reference's
    int pc;       // the reference's, as the column shows them
    Word value;
};

// One clock cycle as the diagram and every other reader sees it: the stages
// as the cycle left them (after a squash in EX), what EX read, and what the
// ok column compared.
struct CycleRecord {
    int number; // the cycle row's number (memory_row_of: its memory row's)
    IfRecord if_stage;
    IdRecord id_stage;
    ExRecord ex_stage;
    WbRecord wb_stage;
    Operands operands;
    bool out_of_range;
    Retirement retired;
    // When EX took a branch or jump: IF and ID as they stood before it
    // emptied them (hardware whose stage registers change at the clock edge
    // still shows them in this cycle).
    bool redirected;
    IfRecord fetched;
    IdRecord decoded;
};

// Every clock cycle of a run. The last one is the stopping cycle: the halt
// word reached WB or the count reached CYCLE_LIMIT. It has done its work (a
// store, a write-back, a forwarding) but gets no row.
struct PipelineRun {
    CycleRecord cycles[CYCLE_LIMIT];
    int count;
    bool halted; // the halt word in WB stopped it, not the limit
};

// The register file after cycle `c`, from the one before it: WB is the only
// stage that writes it.
inline void write_back(const CycleRecord &c, Word *registers) {
    if (c.wb_stage.head.rd > 0) registers[c.wb_stage.head.rd] = c.wb_stage.value;
}

// The cycles that have a row: all but the stopping one.
inline int rows_of(const PipelineRun &run) { return run.count > 0 ? run.count - 1 : 0; }

// The diagram's numbering: a cycle's row is its `number`; a cycle whose EX
// loads or stores has a memory row right below, numbered next.
inline int memory_row_of(const CycleRecord &c) { return c.number + 1; }
// The cycle's last row: its memory row, if it has one.
inline int last_row_of(const CycleRecord &c) {
    return c.ex_stage.mem_access ? memory_row_of(c) : c.number;
}

// The stages of one cycle, in the order the cycle runs them.
void stage_if(Pipeline &p);
void stage_id(Pipeline &p);
void stage_ex(Pipeline &p);
void stage_wb(Pipeline &p);

// Compares the instruction in WB with the next trace entry and moves on.
Retirement retire(Pipeline &p);

// Runs the program in the memory of `machine` from address 0, with or
// without forwarding, comparing what retires with `reference`. The machine
// is left as the run ends it.
void run_pipeline(Machine &machine, const ReferenceRun &reference, bool forwarding,
                  PipelineRun &run);

#endif
