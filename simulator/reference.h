// The sequential reference model and its trace.
//
// It runs the program one instruction at a time from address 0 until the halt
// word or TRACE_CAPACITY instructions, writes the "Simulation Results" table,
// and leaves a trace of every instruction it ran: the outcome the pipeline's
// ok column expects.
#ifndef SIMULATOR_REFERENCE_H
#define SIMULATOR_REFERENCE_H

#include "isa.h"

#include <cstdio>

constexpr int TRACE_CAPACITY = 256;

struct TraceEntry {
    int pc;      // address of the instruction
    int op;      // word >> 13
    int rd;      // the rA field
    Word value;  // the 16-bit result, the table's qd column
    int address; // effective data address of sw and lw, else 0
};

// Entries from trace_count on are all zero.
extern TraceEntry trace[TRACE_CAPACITY];
extern int trace_count;

void run_reference(std::FILE *out);

#endif
