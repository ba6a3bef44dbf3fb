// The figures of a run that the explanation and the summary both give,
// counted once from the records.
#ifndef SIMULATOR_RUN_COUNTS_H
#define SIMULATOR_RUN_COUNTS_H

#include "simulator/simulation.h"

struct RunCounts {
    int last_row;           // the number of the diagram's last row
    int retired;            // ok cells that compared an instruction
    int mismatches;         // red ok cells
    int first_mismatch_row; // 0: none
    int forwardings;        // forwarding rows (the stopping cycle's too)
    int memory_rows;
    // Rows lost to squashes, as the diagram shows them: a taken bne or jalr
    // in EX empties ID and IF, so WB is empty two and three cycles later,
    // whatever the two stages held; the rows the run has, counted.
    int squashed;
    int out_of_range; // "out of range" messages of both runs
};

RunCounts count_run(const Simulation &sim);

#endif
