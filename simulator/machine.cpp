#include "machine.h"

Word memory[MEMORY_SIZE];
int mem_length;
Word registers[REGISTER_COUNT];

void reset_registers() {
    for (int k = 1; k < REGISTER_COUNT; ++k)
        registers[k] = k * 0x1111;
}

void save_machine(MachineImage &image) {
    for (int a = 0; a < MEMORY_SIZE; ++a)
        image.words[a] = memory[a];
    image.length = mem_length;
    for (int k = 0; k < REGISTER_COUNT; ++k)
        image.registers[k] = registers[k];
}

void restore_memory(const MachineImage &image) {
    for (int a = 0; a < MEMORY_SIZE; ++a)
        memory[a] = image.words[a];
    mem_length = image.length;
    reset_registers();
}

Word read_register(int number) { return number < 1 ? 0 : registers[number]; }

void write_register(int number, Word value) {
    if (number > 0) registers[number] = value;
}

bool in_range(int address) { return address >= 0 && address < mem_length; }

void write_range_message(std::FILE *out, int address) {
    std::fprintf(out, "address %x out of range\n", static_cast<unsigned>(address));
}

Word fetch_word(int pc) { return pc >= 0 && pc < MEMORY_SIZE ? memory[pc] : 0; }
