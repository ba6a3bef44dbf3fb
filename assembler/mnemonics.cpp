#include "mnemonics.h"

#include <cstdint>

namespace {

struct PseudoOp {
    const char *text;
    int operands;
};
// ORDER MNEMONIC: from MNEMONIC_NOP on.
constexpr PseudoOp pseudo_ops[MNEMONIC_COUNT - OPCODE_COUNT] = {
    {"nop", 0},   {"halt", 0},   {"lli", 2}, {"movi", 2},
    {".fill", 1}, {".space", 1}, {"sys", 1}, {"exc", 1},
};

} // namespace

const char *mnemonic_name(int m) {
    return m < OPCODE_COUNT ? opcode_name(m) : pseudo_ops[m - OPCODE_COUNT].text;
}

namespace {

constexpr const char *class_names[] = {nullptr, "one-operand", "two-operand", "three-operand"};

// Every mnemonic is at most seven characters, so it packs into one 64-bit key
// with its terminator: a look-up is one key build and a few integer compares.
constexpr int KEY_BYTES = 8;

bool pack(const char *text, std::uint64_t &key) {
    key = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (i == KEY_BYTES - 1) return false;
        key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return true;
}

// A hash index of the packed names, filled before main: a look-up is one
// multiply and, nearly always, one compare.
constexpr int INDEX_BITS = 6;
constexpr int INDEX_SIZE = 1 << INDEX_BITS;

struct MnemonicIndex {
    std::uint64_t key[INDEX_SIZE] = {};
    int mnemonic[INDEX_SIZE] = {};
    MnemonicIndex() {
        for (int &m : mnemonic)
            m = MNEMONIC_UNKNOWN;
        for (int m = 0; m < MNEMONIC_COUNT; ++m) {
            std::uint64_t packed = 0;
            pack(mnemonic_name(m), packed);
            int slot = home(packed);
            while (mnemonic[slot] != MNEMONIC_UNKNOWN)
                slot = (slot + 1) % INDEX_SIZE;
            key[slot] = packed;
            mnemonic[slot] = m;
        }
    }
    static int home(std::uint64_t packed) {
        return static_cast<int>((packed * 0x9E3779B97F4A7C15u) >> (64 - INDEX_BITS));
    }
};
const MnemonicIndex mnemonic_index; // the names are constants, so this may run before main

} // namespace

int find_mnemonic(const char *text) {
    std::uint64_t packed = 0;
    if (!pack(text, packed)) return MNEMONIC_UNKNOWN;
    for (int slot = MnemonicIndex::home(packed); mnemonic_index.mnemonic[slot] != MNEMONIC_UNKNOWN;
         slot = (slot + 1) % INDEX_SIZE) {
        if (mnemonic_index.key[slot] == packed) return mnemonic_index.mnemonic[slot];
    }
    return MNEMONIC_UNKNOWN;
}

int operands_needed(int mnemonic) {
    if (mnemonic < OPCODE_COUNT) return opcode_facts(mnemonic).operands;
    if (mnemonic < MNEMONIC_COUNT) return pseudo_ops[mnemonic - OPCODE_COUNT].operands;
    return 0;
}

const char *operand_class_name(int count) { return class_names[count]; }
