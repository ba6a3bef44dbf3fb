// The mnemonics the assembler knows: the eight machine instructions, numbered
// as their opcodes, then the pseudo-instructions and directives.
//
//   nop            0000, an add to r0
//   halt           e071, the halt word
//   lli  rA, v     addi rA, rA, (v & 0x3F): adds the low six bits of v
//   movi rA, v     lui rA, v then lli rA, v: two words that leave v in rA
//   .fill v        the word v
//   .space n       n zero words
//   sys n, exc n   the system forms of opcode 7
//
// One table says, for each, what every part of the assembler needs: pass one
// checks the operand count and moves the address on by the words, pass two
// encodes by the operands' form, the warnings and hints read both and what
// the statement writes when it runs.
#ifndef ASSEMBLER_MNEMONICS_H
#define ASSEMBLER_MNEMONICS_H

#include "common/isa.h"

// The operands a statement takes, in order: R a register, O an offset
// (a number or a label's address), D a bne target (a displacement or a
// label), V a value (a number or a label's address), N a count.
enum OperandForm { FORM_NONE, FORM_RRR, FORM_RRO, FORM_RRD, FORM_RR, FORM_RV, FORM_V, FORM_N };

// What the statement writes when it runs: REGISTER a result into rA, LINK
// the return address into rA (jalr r0 throws it away on purpose), MEMORY a
// data word, BRANCH only the pc, NOTHING nothing a program sees; DATA: no
// instruction, words of data.
enum Writes {
    WRITES_REGISTER,
    WRITES_LINK,
    WRITES_MEMORY,
    WRITES_BRANCH,
    WRITES_NOTHING,
    WRITES_DATA
};

// How many words the statement makes; COUNTED: as many as its operand says.
constexpr int COUNTED = -1;

// The machine instructions take their names from the instruction set.
//
// clang-format off
// mnemonic         text                 operands  writes    words
#define ASSEMBLER_INSTRUCTIONS(X)                                        \
    X(OP_ADD,         opcode_name(OP_ADD),  RRR,  REGISTER,  1)          \
    X(OP_ADDI,        opcode_name(OP_ADDI), RRO,  REGISTER,  1)          \
    X(OP_NAND,        opcode_name(OP_NAND), RRR,  REGISTER,  1)          \
    X(OP_LUI,         opcode_name(OP_LUI),  RV,   REGISTER,  1)          \
    X(OP_SW,          opcode_name(OP_SW),   RRO,  MEMORY,    1)          \
    X(OP_LW,          opcode_name(OP_LW),   RRO,  REGISTER,  1)          \
    X(OP_BNE,         opcode_name(OP_BNE),  RRD,  BRANCH,    1)          \
    X(OP_JALR,        opcode_name(OP_JALR), RR,   LINK,      1)
#define ASSEMBLER_PSEUDO_OPS(X)                                          \
    X(MNEMONIC_NOP,   "nop",                NONE, NOTHING,   1)          \
    X(MNEMONIC_HALT,  "halt",               NONE, NOTHING,   1)          \
    X(MNEMONIC_LLI,   "lli",                RV,   REGISTER,  1)          \
    X(MNEMONIC_MOVI,  "movi",               RV,   REGISTER,  2)          \
    X(MNEMONIC_FILL,  ".fill",              V,    DATA,      1)          \
    X(MNEMONIC_SPACE, ".space",             N,    DATA,      COUNTED)    \
    X(MNEMONIC_SYS,   "sys",                V,    NOTHING,   1)          \
    X(MNEMONIC_EXC,   "exc",                V,    NOTHING,   1)
// clang-format on

// 0 to 7 are the machine instructions, numbered as their opcodes (OP_ADD ..
// OP_JALR); the pseudo-instructions and directives follow.
enum Mnemonic {
    MNEMONIC_BEFORE_PSEUDO_OPS = OPCODE_COUNT - 1,
#define MNEMONIC_ENUM(name, ...) name,
    ASSEMBLER_PSEUDO_OPS(MNEMONIC_ENUM)
#undef MNEMONIC_ENUM
        MNEMONIC_COUNT,
    MNEMONIC_UNKNOWN = MNEMONIC_COUNT
};

static_assert(int{MNEMONIC_NOP} == int{OPCODE_COUNT}, "the pseudo-instructions follow the opcodes");

// One row of the table.
struct MnemonicFacts {
    const char *text;
    OperandForm form;
    Writes writes;
    int words;
};

inline constexpr MnemonicFacts MNEMONIC_FACTS[MNEMONIC_COUNT] = {
#define MNEMONIC_ROW(name, text, form, writes, words) {text, FORM_##form, WRITES_##writes, words},
    ASSEMBLER_INSTRUCTIONS(MNEMONIC_ROW) ASSEMBLER_PSEUDO_OPS(MNEMONIC_ROW)
#undef MNEMONIC_ROW
};

// What an unknown mnemonic has: no operands; pass two refuses it.
inline constexpr MnemonicFacts UNKNOWN_MNEMONIC = {"", FORM_NONE, WRITES_NOTHING, 0};

// The facts of `mnemonic`; UNKNOWN_MNEMONIC for MNEMONIC_UNKNOWN.
constexpr const MnemonicFacts &mnemonic_facts(int mnemonic) {
    return mnemonic >= 0 && mnemonic < MNEMONIC_COUNT ? MNEMONIC_FACTS[mnemonic] : UNKNOWN_MNEMONIC;
}

// The operands of each form as letters, one an operand: "RRO".
inline constexpr const char *FORM_LETTERS[] = {"", "RRR", "RRO", "RRD", "RR", "RV", "V", "N"};
constexpr const char *form_letters(OperandForm form) { return FORM_LETTERS[form]; }

// How many operands each form has, counted once by the compiler.
struct FormCounts {
    int of[sizeof FORM_LETTERS / sizeof FORM_LETTERS[0]];
};
constexpr FormCounts count_form_letters() {
    FormCounts counts{};
    for (int form = 0; form < static_cast<int>(sizeof counts.of / sizeof counts.of[0]); ++form)
        while (FORM_LETTERS[form][counts.of[form]] != '\0')
            ++counts.of[form];
    return counts;
}
inline constexpr FormCounts FORM_OPERAND_COUNTS = count_form_letters();

// How many operands `mnemonic` needs: 0 to 3 (0 also for MNEMONIC_UNKNOWN).
constexpr int operands_needed(int mnemonic) {
    return FORM_OPERAND_COUNTS.of[mnemonic_facts(mnemonic).form];
}

// The text of `mnemonic` (0 to MNEMONIC_COUNT - 1).
constexpr const char *mnemonic_name(int mnemonic) { return mnemonic_facts(mnemonic).text; }

// The mnemonic named `text` (case-sensitive), or MNEMONIC_UNKNOWN.
int find_mnemonic(const char *text);

// The name of the operand class of mnemonics needing `count` operands (1 to 3),
// as error messages give it: "one-operand", "two-operand", "three-operand".
const char *operand_class_name(int count);

#endif
