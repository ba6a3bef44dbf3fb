#include "simulator/loader.h"

#include "common/machine_code.h"
#include "common/scan_hex.h"
#include "common/shown_text.h"

void add_word_beyond(WordsBeyond &beyond, unsigned value) {
    ++beyond.count;
    beyond.hash = (beyond.hash ^ (value & 0xFFFF)) * 0x100000001B3u;
}

bool load_hex_line(char *line, Machine &machine, int &skipped_count, WordsBeyond *beyond) {
    // Blanks only separate words; a tab ends the number before it, and the
    // "%x" reading skips one before a number like any white space.
    return for_each_machine_field(line, [&](const char *field, bool whole) {
        unsigned value;
        // Past memory only the words are counted: what was skipped is what
        // the loader met before memory was full, as it always was.
        if (beyond != nullptr && beyond->count > 0) {
            if (scan_hex(field, &value)) add_word_beyond(*beyond, value);
            return true;
        }
        if (!whole) ++skipped_count;
        if (!scan_hex(field, &value)) return true;
        if (machine.length == MEMORY_SIZE) {
            if (beyond == nullptr) return false;
            add_word_beyond(*beyond, value);
            return true;
        }
        machine.memory[machine.length++] = static_cast<Word>(value);
        return true;
    });
}

bool load_hex_file(LineReader &reader, Machine &machine, SkippedFields &skipped,
                   WordsBeyond *beyond) {
    reset_machine(machine);
    skipped = SkippedFields{};
    if (beyond != nullptr) *beyond = WordsBeyond{};
    std::string first; // the line before it is cut into fields
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        if (skipped.first_line == 0) first.assign(line, length);
        int before = skipped.count;
        bool fits = load_hex_line(line, machine, skipped.count, beyond);
        if (skipped.first_line == 0 && skipped.count > before) {
            skipped.first_line = reader.line_number;
            if (!first.empty() && first.back() == '\n') first.pop_back();
            skipped.line_text = shown_text(first.c_str());
        }
        if (!fits) return false;
    }
    return beyond == nullptr || beyond->count == 0;
}
