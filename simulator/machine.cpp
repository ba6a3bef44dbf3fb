#include "machine.h"

Word memory[MEMORY_SIZE];
int mem_length;
Word registers[REGISTER_COUNT];
std::FILE *message_stream = stderr;

void reset_registers() {
    for (int k = 1; k < REGISTER_COUNT; ++k)
        registers[k] = k * 0x1111;
}

void save_memory(MemoryImage &image) {
    for (int a = 0; a < MEMORY_SIZE; ++a)
        image.words[a] = memory[a];
    image.length = mem_length;
}

void restore_memory(const MemoryImage &image) {
    for (int a = 0; a < MEMORY_SIZE; ++a)
        memory[a] = image.words[a];
    mem_length = image.length;
    reset_registers();
}

Word read_register(int number) { return number < 1 ? 0 : registers[number]; }

void write_register(int number, Word value) {
    if (number > 0) registers[number] = value;
}

bool in_range(int address) {
    if (address >= 0 && address < mem_length) return true;
    std::fprintf(message_stream, "address %x out of range\n", static_cast<unsigned>(address));
    return false;
}

Word fetch_word(int pc) { return pc >= 0 && pc < MEMORY_SIZE ? memory[pc] : 0; }
