#include "isa.h"

namespace {

const char *const mnemonic_table[OPCODE_COUNT] = {
#define ISA_NAME(name, text) text,
    ISA_OPCODES(ISA_NAME)
#undef ISA_NAME
};

} // namespace

const char *mnemonic(int op) {
    if (op < 0 || op >= OPCODE_COUNT) return "???";
    return mnemonic_table[op];
}
