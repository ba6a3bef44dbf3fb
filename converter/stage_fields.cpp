/*
 * Cuts and compares values one character at a time, stopping at the terminating zero of a short
 * one.
 */
#include "converter/stage_fields.h"

namespace {

const char HALT_STATE[] = "HALT";

} // namespace

const char *after_prefix(const char *field, std::size_t prefix) {
    for (std::size_t i = 0; i < prefix; ++i) {
        if (field[i] == '\0') return "";
    }
    return field + prefix;
}

bool is_halt_state(const char *state) {
    // sizeof counts the zero, so HALTED fails at its fifth character.
    for (std::size_t i = 0; i < sizeof HALT_STATE; ++i) {
        if (state[i] != HALT_STATE[i]) return false;
    }
    return true;
}
