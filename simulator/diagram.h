// The pipeline diagram: one row a clock cycle, a cell a stage, and the ok
// column that checks each instruction leaving WB against the reference.
//
// A stage cell shows the pc of the instruction in the stage and under it what
// the stage made of it: the mnemonic (IF), the register numbers rd rs1 rs2
// (ID), the result or the data address (EX), the value written back (WB).
// An ok cell shows the reference's pc and value and turns red where the
// pipeline's differ.
#ifndef SIMULATOR_DIAGRAM_H
#define SIMULATOR_DIAGRAM_H

#include "simulator/pipeline.h"

#include <cstddef>
#include <cstdio>

// One forwarding of a cycle, as its yellow row and its log line (on
// standard error) both say it: "%s forwarded: %04x\n".
struct Forwarded {
    const char *operand; // qa or qb
    Word value;
};
constexpr std::size_t FORWARDING_LINE_SIZE = 64; // room for a log line

// The cycle's forwardings, qa first; returns how many.
int forwardings_of(const CycleRecord &cycle, Forwarded said[2]);
// Lays out "%s forwarded: %04x\n" at `p`; returns the place after it.
char *put_forwarding(char *p, const Forwarded &f);

// The diagram's yellow rows of the cycle's forwardings, which stand above
// the row of the cycle they belong to.
void write_forwarding_rows(std::FILE *out, const CycleRecord &cycle);

// The "Pipeline Results" table of a run: for each cycle its forwarding rows,
// its row and, for a sw or lw in EX, its memory row.
void write_diagram(std::FILE *out, const PipelineRun &run);

// Lays out the opening of a non-empty stage cell at `p`: grey for shaded
// instructions, then the pc. Returns the place after it.
char *put_stage_td(char *p, int pc, bool shade);

// The cycle number and the IF, ID, EX and WB cells of the cycle's stages.
void write_stage_cells(std::FILE *out, const CycleRecord &cycle);
void write_ok_cell(std::FILE *out, const Retirement &retired);

// The extra numbered row of a sw or lw in EX.
void write_memory_row(std::FILE *out, int cycle, const ExRecord &ex);

#endif
