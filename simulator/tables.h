// The report's tables beside the diagram: the reference run's trace, and
// the registers and memory a run left.
#ifndef SIMULATOR_TABLES_H
#define SIMULATOR_TABLES_H

#include "simulator/machine.h"
#include "simulator/reference.h"

#include <cstdio>

// The "Simulation Results" table of the reference run's trace.
void write_trace_table(std::FILE *out, const ReferenceRun &run);

// r1..r7 in hexadecimal and as signed 16-bit decimals.
void write_registers(std::FILE *out, const Machine &machine);

// The loaded words, sixteen a row, each row headed by its first address.
void write_memory(std::FILE *out, const Machine &machine);

#endif
