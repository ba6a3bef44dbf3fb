/*
 * Resets a machine and guards access to it. Register numbers below 1 read as 0 and drop writes,
 * but callers must keep them under REGISTER_COUNT; in_range tests the loaded length, fetch_word
 * the whole array.
 */
#include "simulator/machine.h"

void reset_machine(Machine &machine) {
    for (Word &word : machine.memory)
        word = 0;
    machine.length = 0;
    for (int k = 0; k < REGISTER_COUNT; ++k)
        machine.registers[k] = k * 0x1111;
}

Word read_register(const Machine &machine, int number) {
    return number < 1 ? 0 : machine.registers[number];
}

void write_register(Machine &machine, int number, Word value) {
    if (number > 0) machine.registers[number] = value;
}

bool in_range(const Machine &machine, int address) {
    return address >= 0 && address < machine.length;
}

Word fetch_word(const Machine &machine, int pc) {
    return pc >= 0 && pc < MEMORY_SIZE ? machine.memory[pc] : 0;
}
