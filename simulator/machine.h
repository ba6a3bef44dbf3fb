// The machine state both models run on: memory and the register file.
#ifndef SIMULATOR_MACHINE_H
#define SIMULATOR_MACHINE_H

#include "isa.h"

#include <cstdio>

constexpr int MEMORY_SIZE = 512; // words

// Memory is zero where nothing was loaded. Only the loader and stores write
// it, and stores only below mem_length, so words from mem_length on stay 0.
extern Word memory[MEMORY_SIZE];
extern int mem_length; // words loaded; valid data addresses are 0 .. mem_length - 1

// r1..r7; r0 is never written and reads as 0.
extern Word registers[REGISTER_COUNT];

// The machine as it stood at one moment: as loaded, so that the second run
// starts from the very words the first one did even when the machine-code
// file cannot be read again (a pipe), and as each run left it, for the
// register and memory tables.
struct MachineImage {
    Word words[MEMORY_SIZE];
    int length;
    Word registers[REGISTER_COUNT];
};
void save_machine(MachineImage &image);
// Puts the saved words back and resets the registers: the machine as loaded.
void restore_memory(const MachineImage &image);

// Register k holds k * 0x1111, so a value read before it is written stands out.
void reset_registers();
Word read_register(int number);
void write_register(int number, Word value);

// True for a valid data address. The models note a miss in their records;
// write_range_message says it.
bool in_range(int address);
void write_range_message(std::FILE *out, int address);

// The word an instruction fetch sees: memory[pc] inside the array, 0 (an add
// that changes nothing) anywhere else.
Word fetch_word(int pc);

#endif
