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

#include "pipeline.h"

#include <cstdio>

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
