/*
 * Writes a machine's words to a stdio stream as JSON fragments; the caller supplies the enclosing
 * braces.
 */
#include "json.h"

#include <cstdint>

const char *json_bool(bool value) { return value ? "true" : "false"; }

unsigned long json_number(Word word) {
    // The 32-bit step comes first so that a negative word is not sign-extended where long has 64
    // bits: -1 gives 4294967295.
    return static_cast<unsigned long>(static_cast<std::uint32_t>(word));
}

void write_json_numbers(std::FILE *out, const Word *words, int first, int end) {
    std::fputc('[', out);
    for (int k = first; k < end; ++k)
        std::fprintf(out, "%s%lu", k > first ? ", " : "", json_number(words[k]));
    std::fputc(']', out);
}

void write_json_machine(std::FILE *out, const Machine &machine) {
    std::fputs("    \"registers\": ", out);
    write_json_numbers(out, machine.registers, 1, REGISTER_COUNT);
    std::fputs(",\n    \"memory\": ", out);
    write_json_numbers(out, machine.memory, 0, machine.length);
}
