// "One instruction between X and Y", checked as the student will apply it:
// the source rebuilt from the listing with a nop line after X's line,
// assembled in-process by the assembler's own code (every later word, and
// every label behind it, one address on), and both models run on it.
#ifndef SIMULATOR_ADVICE_CHECK_H
#define SIMULATOR_ADVICE_CHECK_H

#include "listing_reader.h"
#include "simulation.h"

// Whether, with a nop line after the line of the word at `writer_pc`, the
// instance `instance` (0: the first the reference ran) of the instruction at
// `reader_pc` agrees with the reference: its ok cell white, and its load or
// store, if it is one, going to the reference's address. False where the two
// are words of one line, or the rebuilt source does not assemble or load.
bool nop_line_mends(const Simulation &sim, const Listing &listing, int writer_pc, int reader_pc,
                    int instance);

#endif
