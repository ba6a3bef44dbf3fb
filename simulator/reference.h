// The sequential reference model and its trace.
//
// It runs the program one instruction at a time from address 0 until the halt
// word or TRACE_CAPACITY instructions and leaves a trace of every instruction
// it ran: the outcome the pipeline's ok column expects, and the rows of the
// report's "Simulation Results" table.
#ifndef SIMULATOR_REFERENCE_H
#define SIMULATOR_REFERENCE_H

#include "common/isa.h"
#include "simulator/machine.h"

constexpr int TRACE_CAPACITY = 256;

struct TraceEntry {
    int pc;      // address of the instruction
    int op;      // word >> 13
    int rd;      // the rA field
    Word value;  // the 16-bit result, the table's qd column
    int address; // effective data address of sw and lw, else 0
};

struct ReferenceRun {
    TraceEntry trace[TRACE_CAPACITY]; // entries from count on are all zero
    int count;
    bool halted; // stopped at the halt word, not at the limit
    // Which entries are a sw or lw whose data address lay outside the loaded
    // words: the store was skipped, the load delivered the previous result.
    bool out_of_range[TRACE_CAPACITY];
    // The register file after each entry (registers[n][0], r0, is 0).
    Word registers[TRACE_CAPACITY][REGISTER_COUNT];
};

// Runs the program in the memory of `machine` from address 0; the machine is
// left as the run ends it.
void run_reference(Machine &machine, ReferenceRun &run);

#endif
