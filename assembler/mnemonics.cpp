#include "assembler/mnemonics.h"

#include <cstdint>

// The table and the instruction set agree on what they both say.
#define MNEMONIC_CHECK(name, text, form, writes, words)                                            \
    static_assert(operands_needed(name) == opcode_facts(name).operands,                            \
                  "an instruction's operands are the instruction set's");                          \
    static_assert((WRITES_##writes == WRITES_REGISTER || WRITES_##writes == WRITES_LINK) ==        \
                      writes_ra(name),                                                             \
                  "an instruction writes rA as the instruction set says");
ASSEMBLER_INSTRUCTIONS(MNEMONIC_CHECK)
#undef MNEMONIC_CHECK

namespace {

constexpr const char *class_names[] = {nullptr, "one-operand", "two-operand", "three-operand"};

// Every mnemonic is at most seven characters, so it packs into one 64-bit key
// with its terminator: a look-up is one key build and a few integer compares.
constexpr int KEY_BYTES = 8;

constexpr bool pack(const char *text, std::uint64_t &key) {
    key = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (i == KEY_BYTES - 1) return false;
        key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return true;
}

// A hash index of the packed names, built by the compiler: a look-up is one
// multiply and, nearly always, one compare.
constexpr int INDEX_BITS = 6;
constexpr int INDEX_SIZE = 1 << INDEX_BITS;

constexpr int home(std::uint64_t packed) {
    return static_cast<int>((packed * 0x9E3779B97F4A7C15u) >> (64 - INDEX_BITS));
}

struct MnemonicIndex {
    std::uint64_t key[INDEX_SIZE];
    int mnemonic[INDEX_SIZE];
};

constexpr MnemonicIndex make_index() {
    MnemonicIndex index{};
    for (int &m : index.mnemonic)
        m = MNEMONIC_UNKNOWN;
    for (int m = 0; m < MNEMONIC_COUNT; ++m) {
        std::uint64_t packed = 0;
        pack(mnemonic_name(m), packed);
        int slot = home(packed);
        while (index.mnemonic[slot] != MNEMONIC_UNKNOWN)
            slot = (slot + 1) % INDEX_SIZE;
        index.key[slot] = packed;
        index.mnemonic[slot] = m;
    }
    return index;
}

constexpr MnemonicIndex MNEMONIC_INDEX = make_index();

} // namespace

int find_mnemonic(const char *text) {
    std::uint64_t packed = 0;
    if (!pack(text, packed)) return MNEMONIC_UNKNOWN;
    for (int slot = home(packed); MNEMONIC_INDEX.mnemonic[slot] != MNEMONIC_UNKNOWN;
         slot = (slot + 1) % INDEX_SIZE) {
        if (MNEMONIC_INDEX.key[slot] == packed) return MNEMONIC_INDEX.mnemonic[slot];
    }
    return MNEMONIC_UNKNOWN;
}

const char *operand_class_name(int count) { return class_names[count]; }
