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
// Each mnemonic belongs to an operand class by the operands it needs; pass
// one checks the count, pass two encodes.
#ifndef ASSEMBLER_MNEMONICS_H
#define ASSEMBLER_MNEMONICS_H

#include "isa.h"

// 0 to 7 are the machine instructions, numbered as their opcodes (OP_ADD ..
// OP_JALR); the pseudo-instructions and directives follow.
enum Mnemonic {
    MNEMONIC_NOP = OPCODE_COUNT, // ORDER MNEMONIC: as pseudo_ops in mnemonics.cpp
    MNEMONIC_HALT,
    MNEMONIC_LLI,
    MNEMONIC_MOVI,
    MNEMONIC_FILL,
    MNEMONIC_SPACE,
    MNEMONIC_SYS,
    MNEMONIC_EXC,
    MNEMONIC_COUNT,
    MNEMONIC_UNKNOWN = MNEMONIC_COUNT
};

// The mnemonic named `text` (case-sensitive), or MNEMONIC_UNKNOWN.
int find_mnemonic(const char *text);

// The text of `mnemonic` (0 to MNEMONIC_COUNT - 1).
const char *mnemonic_name(int mnemonic);

// How many operands `mnemonic` needs: 0 to 3 (0 also for MNEMONIC_UNKNOWN).
int operands_needed(int mnemonic);

// The name of the operand class of mnemonics needing `count` operands (1 to 3),
// as error messages give it: "one-operand", "two-operand", "three-operand".
const char *operand_class_name(int count);

#endif
