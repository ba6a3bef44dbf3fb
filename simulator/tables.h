// The register and memory tables of the report.
#ifndef SIMULATOR_TABLES_H
#define SIMULATOR_TABLES_H

#include "machine.h"

#include <cstdio>

// r1..r7 in hexadecimal and as signed 16-bit decimals.
void print_registers(std::FILE *out, const Machine &machine);

// The loaded words, sixteen a row, each row headed by its first address.
void print_memory(std::FILE *out, const Machine &machine);

#endif
