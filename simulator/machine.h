// The machine a model runs on: memory and the register file, as one value.
//
// A run owns its machine. The loader fills one; each model runs on its own
// copy of the machine as loaded and leaves it as the program ended it, so
// two runs (or a hundred, in one process) never share state.
#ifndef SIMULATOR_MACHINE_H
#define SIMULATOR_MACHINE_H

#include "common/isa.h"

struct Machine {
    // Zero where nothing was loaded. Only the loader and stores write it, and
    // stores only below `length`, so words from `length` on stay 0.
    Word memory[MEMORY_SIZE];
    int length; // words loaded; valid data addresses are 0 .. length - 1
    // registers[k] is rk; registers[0] stays 0, as r0 reads as 0 and ignores
    // writes.
    Word registers[REGISTER_COUNT];
};

// Empties memory and sets the registers to their reset values: register k
// holds k * 0x1111 (r1 0x1111 .. r7 0x7777), so that a value a program reads
// before it wrote the register stands out in every table.
void reset_machine(Machine &machine);

Word read_register(const Machine &machine, int number);
void write_register(Machine &machine, int number, Word value);

// True for a valid data address. The models note a miss in their records;
// the messages say it.
bool in_range(const Machine &machine, int address);

// The word an instruction fetch sees: memory[pc] inside the array, 0 (an add
// that changes nothing) anywhere else.
Word fetch_word(const Machine &machine, int pc);

#endif
