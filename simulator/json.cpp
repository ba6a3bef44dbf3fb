#include "simulator/json.h"

#include "common/text_layout.h"

#include <cstdint>

const char *json_bool(bool value) { return value ? "true" : "false"; }

unsigned long json_number(Word word) {
    // The 32-bit step comes first so that a negative word is not sign-extended where long has 64
    // bits: -1 gives 4294967295.
    return static_cast<unsigned long>(static_cast<std::uint32_t>(word));
}

// The numbers laid out with the report's own writer (text_layout.h), not
// the C library's formatting: a memory table is 512 of them.
void write_json_numbers(std::FILE *out, const Word *words, int first, int end) {
    std::fputc('[', out);
    char number[32];
    for (int k = first; k < end; ++k) {
        char *p = k > first ? put_text(number, ", ") : number;
        p = put_long_decimal(p, static_cast<std::int64_t>(json_number(words[k])));
        write_text(out, number, p);
    }
    std::fputc(']', out);
}

void write_json_machine(std::FILE *out, const Machine &machine) {
    std::fputs("    \"registers\": ", out);
    write_json_numbers(out, machine.registers, 1, REGISTER_COUNT);
    std::fputs(",\n    \"memory\": ", out);
    write_json_numbers(out, machine.memory, 0, machine.length);
}
