#include "mnemonics.h"

#include <cstdint>
#include <cstring>

namespace {

// ORDER OP: operands of add, addi, nand, lui, sw, lw, bne, jalr.
constexpr int machine_operands[OPCODE_COUNT] = {3, 3, 3, 2, 3, 3, 3, 2};

struct PseudoOp {
    const char *text;
    int operands;
};
// ORDER MNEMONIC: from MNEMONIC_NOP on.
constexpr PseudoOp pseudo_ops[MNEMONIC_COUNT - OPCODE_COUNT] = {
    {"nop", 0},   {"halt", 0},   {"lli", 2}, {"movi", 2},
    {".fill", 1}, {".space", 1}, {"sys", 1}, {"exc", 1},
};

constexpr const char *class_names[] = {nullptr, "one-operand", "two-operand", "three-operand"};

// Every mnemonic is at most seven characters, so it packs into one 64-bit key
// with its terminator: a look-up is one key build and a few integer compares.
constexpr int KEY_BYTES = 8;

bool pack(const char *text, std::uint64_t &key) {
    char bytes[KEY_BYTES] = {};
    for (int i = 0; text[i] != '\0'; ++i) {
        if (i == KEY_BYTES - 1) return false;
        bytes[i] = text[i];
    }
    std::memcpy(&key, bytes, KEY_BYTES);
    return true;
}

const char *mnemonic_text(int m) {
    return m < OPCODE_COUNT ? mnemonic(m) : pseudo_ops[m - OPCODE_COUNT].text;
}

struct MnemonicKeys {
    std::uint64_t of[MNEMONIC_COUNT] = {};
    MnemonicKeys() {
        for (int m = 0; m < MNEMONIC_COUNT; ++m)
            pack(mnemonic_text(m), of[m]);
    }
};

} // namespace

int find_mnemonic(const char *text) {
    static const MnemonicKeys keys;
    std::uint64_t key = 0;
    if (!pack(text, key)) return MNEMONIC_UNKNOWN;
    for (int m = 0; m < MNEMONIC_COUNT; ++m) {
        if (keys.of[m] == key) return m;
    }
    return MNEMONIC_UNKNOWN;
}

int operands_needed(int mnemonic) {
    if (mnemonic < OPCODE_COUNT) return machine_operands[mnemonic];
    if (mnemonic < MNEMONIC_COUNT) return pseudo_ops[mnemonic - OPCODE_COUNT].operands;
    return 0;
}

const char *operand_class_name(int count) { return class_names[count]; }
