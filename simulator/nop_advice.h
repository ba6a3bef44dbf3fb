// "One instruction between X and Y", checked as the student will type it in.
//
// The source is rebuilt from the listing with a nop line after X's line (a
// movi whose lui is X written out as its lui, a nop and its lli), assembled
// by the assembler's own code, and both models run again on the machine code
// it makes. Every word after X is then one address on, and what a load or
// store outside the loaded words meets moves with it: a bubble that adds no
// word would tell another story. Without a listing machine code cannot tell
// a label from a number, so no such advice is given at all.
#ifndef SIMULATOR_NOP_ADVICE_H
#define SIMULATOR_NOP_ADVICE_H

#include "common/listing_reader.h"
#include "simulator/simulation.h"

#include <string>
#include <vector>

// The run of the rebuilt program, as far as the advice needs it.
struct NopRun {
    bool done = false;
    bool assembled = false; // the rebuilt source assembled and fits memory
    // Per trace entry of the rebuilt run: the pc its instruction had in the
    // program as it was (-1: the nop), and whether its ok cell is white and
    // its load or store, if any, went to the reference's address.
    std::vector<int> pcs;
    std::vector<bool> agrees;
    // Both runs halted, the pipeline right after the reference's last
    // instruction: what a cell past the reference's end needs.
    bool ends_as_reference = false;
};

// The rebuilt source: the listing's lines with a nop after the line of the
// word at `writer_pc`; "" when that cannot be written (no line there, or a
// line of more words that is no movi).
std::string source_with_nop(const Listing &listing, int writer_pc);

// Assembles the source with a nop after `writer_pc` and runs it as `sim`
// ran (with or without forwarding).
void run_with_nop(const Simulation &sim, const Listing &listing, int writer_pc, NopRun &run);

// Whether trace entry `index` of `sim` agrees in `run`: the same instruction
// met as often before. For `index` -1 or past the reference's end, whether
// `run` ended as its reference.
bool nop_fixes(const Simulation &sim, const NopRun &run, int index);

// A movi line split into the two instructions it stands for, as a student
// writes them: "lui r1, 300" and "lli r1, 300", and its label ("" for none).
struct MoviParts {
    std::string label, lui, lli;
};
// False when source line `line` holds no movi.
bool movi_parts(const Listing &listing, long line, MoviParts &parts);

#endif
