// The machine: a 16-bit word, eight registers, eight opcodes.
//
// Every program of the toolchain takes the instruction set from here: the
// assembler encodes with it, the simulators decode and name with it, the
// table converter names opcodes with it.
//
//   15    13 12    10 9     7 6     3 2     0
//  +--------+--------+-------+-------+-------+
//  |   op   |   rA   |  rB   |   0   |  rC   |   RRR   add, nand
//  +--------+--------+-------+-------+-------+
//  |   op   |   rA   |  rB   |     imm7      |   RRI   addi, sw, lw, bne, jalr
//  +--------+--------+-------+---------------+
//  |   op   |   rA   |         imm10         |   RI    lui (loads imm10 << 6)
//  +--------+--------+-----------------------+
//
// A word is held in a signed 32-bit integer. Results are masked to 16 bits
// and register contents are never sign-extended; only imm7 is signed
// (two's complement, -64..63).
#ifndef COMMON_ISA_H
#define COMMON_ISA_H

#include <cstdint>

using Word = std::int32_t;

// The opcodes in numbering order, with their effect. `pc` is the address of
// the instruction itself.
#define ISA_OPCODES(X)                                                                             \
    X(OP_ADD, "add")   /* R[rA] <- R[rB] + R[rC]                      */                           \
    X(OP_ADDI, "addi") /* R[rA] <- R[rB] + imm7                       */                           \
    X(OP_NAND, "nand") /* R[rA] <- ~(R[rB] & R[rC])                   */                           \
    X(OP_LUI, "lui")   /* R[rA] <- imm10 << 6                         */                           \
    X(OP_SW, "sw")     /* M[R[rB] + imm7] <- R[rA]                    */                           \
    X(OP_LW, "lw")     /* R[rA] <- M[R[rB] + imm7]                    */                           \
    X(OP_BNE, "bne")   /* if R[rA] != R[rB]: next pc <- pc + 1 + imm7 */                           \
    X(OP_JALR, "jalr") /* R[rA] <- pc + 1; next pc <- R[rB]           */

enum Opcode {
#define ISA_ENUM(name, text) name,
    ISA_OPCODES(ISA_ENUM)
#undef ISA_ENUM
        OPCODE_COUNT
};

constexpr int REGISTER_COUNT = 8;    // r0..r7; r0 reads as 0 and ignores writes
constexpr Word HALT_WORD = 0xE071;   // jalr r0, r0 with low bits 0x71: stops a program
constexpr Word RESULT_MASK = 0xFFFF; // every computed result keeps its low 16 bits
constexpr int IMM7_MIN = -64;        // range of the signed 7-bit immediate
constexpr int IMM7_MAX = 63;

// Field extraction. field_op is the plain arithmetic shift, so a stored value
// above 0xFFFF yields an opcode above 7 and a negative one a negative opcode;
// mnemonic() is safe for both.
constexpr int field_op(Word word) { return word >> 13; }
constexpr int field_ra(Word word) { return (word >> 10) & 7; }
constexpr int field_rb(Word word) { return (word >> 7) & 7; }
constexpr int field_rc(Word word) { return word & 7; }
constexpr int field_imm7(Word word) {
    return (word & 0x40) ? ((word & 0x7F) | ~0x7F) : (word & 0x7F);
}
constexpr int field_imm10(Word word) { return word & 0x3FF; }

// Whether opcode `op` writes its result to rA: all but the store and the branch.
constexpr bool writes_ra(int op) { return op != OP_SW && op != OP_BNE; }

// The registers opcode `op` really reads, in the order EX takes them as its
// operands a and b: rB for every opcode but lui, then rC (add, nand) or rA
// (sw: the data word; bne). Puts their numbers, as `word` names them, into
// `regs` and returns how many (0 for lui and for a word with no opcode).
constexpr int registers_read(Word word, int regs[2]) {
    int op = field_op(word);
    if (op < 0 || op >= OPCODE_COUNT || op == OP_LUI) return 0;
    regs[0] = field_rb(word);
    if (op == OP_ADD || op == OP_NAND)
        regs[1] = field_rc(word);
    else if (op == OP_SW || op == OP_BNE)
        regs[1] = field_ra(word);
    else
        return 1;
    return 2;
}

// Encodings. Register numbers are 0..7 and immediates already reduced to their
// field by the caller.
constexpr Word encode_rrr(int op, int ra, int rb, int rc) {
    return op << 13 | ra << 10 | rb << 7 | rc;
}
constexpr Word encode_rri(int op, int ra, int rb, int imm) {
    return op << 13 | ra << 10 | rb << 7 | (imm & 0x7F);
}
// lui takes the upper ten bits of the full 16-bit constant `value`.
constexpr Word encode_lui(int ra, int value) {
    return OP_LUI << 13 | ra << 10 | ((value >> 6) & 0x3FF);
}

// The two system forms of opcode 7 the assembler knows. `exc 1` is the halt word;
// to the simulators every other opcode-7 word is an ordinary jalr.
constexpr Word encode_sys(int n) { return OP_JALR << 13 | 0x10 | (n & 0xF); }
constexpr Word encode_exc(int n) { return OP_JALR << 13 | 0x70 | (n & 0xF); }

// The name of opcode `op`: "add" .. "jalr" for 0..7, "???" for anything else
// (a word above 0xFFFF or a negative one has no mnemonic).
const char *mnemonic(int op);

#endif
