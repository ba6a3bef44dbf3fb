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

// The opcodes in numbering order, with what each one means to every program
// of the toolchain; `pc` is the address of the instruction itself.
//
//   format    the word's layout (RRR, RRI, RI above)
//   operands  how many the assembly statement takes
//   rd        the field naming the register written (NONE: none)
//   rs1, rs2  the fields the pipeline names as its two source registers in
//             ID; rs1 is always rB, even in a lui, whose rB bits are
//             immediate bits
//   role1/2   what EX computes with the value of rs1 / rs2, in the words of
//             the explanation; nullptr where EX does not use it (lui reads
//             nothing, addi, lw and jalr only rs1)
//   access    whether EX reads (LOAD) or writes (STORE) a data word
//
// clang-format off
// name     text    format operands rd    rs1 rs2   role1                role2               access
#define ISA_OPCODES(X)                                                                             \
    X(OP_ADD,  "add",  RRR, 3, RA,   RB, RC,   "first operand",     "second operand",    NONE)     \
    X(OP_ADDI, "addi", RRI, 3, RA,   RB, NONE, "operand",           nullptr,             NONE)     \
    X(OP_NAND, "nand", RRR, 3, RA,   RB, RC,   "first operand",     "second operand",    NONE)     \
    X(OP_LUI,  "lui",  RI,  2, RA,   RB, NONE, nullptr,             nullptr,             NONE)     \
    X(OP_SW,   "sw",   RRI, 3, NONE, RB, RA,   "base address",      "value to store",    STORE)    \
    X(OP_LW,   "lw",   RRI, 3, RA,   RB, NONE, "base address",      nullptr,             LOAD)     \
    X(OP_BNE,  "bne",  RRI, 3, NONE, RB, RA,   "compared register", "compared register", NONE)     \
    X(OP_JALR, "jalr", RRI, 2, RA,   RB, NONE, "jump target",       nullptr,             NONE)
// clang-format on
// Their effect:
//   add    R[rA] <- R[rB] + R[rC]
//   addi   R[rA] <- R[rB] + imm7
//   nand   R[rA] <- ~(R[rB] & R[rC])
//   lui    R[rA] <- imm10 << 6
//   sw     M[R[rB] + imm7] <- R[rA]
//   lw     R[rA] <- M[R[rB] + imm7]
//   bne    if R[rA] != R[rB]: next pc <- pc + 1 + imm7
//   jalr   R[rA] <- pc + 1; next pc <- R[rB]

enum Opcode {
#define ISA_ENUM(name, ...) name,
    ISA_OPCODES(ISA_ENUM)
#undef ISA_ENUM
        OPCODE_COUNT
};

enum Format { FORMAT_RRR, FORMAT_RRI, FORMAT_RI };
enum Field { FIELD_NONE, FIELD_RA, FIELD_RB, FIELD_RC };
enum Access { ACCESS_NONE, ACCESS_LOAD, ACCESS_STORE };

// One row of ISA_OPCODES.
struct OpcodeFacts {
    const char *name;
    Format format;
    int operands;
    Field rd, rs1, rs2;
    const char *roles[2]; // of rs1 and rs2; nullptr: not read
    Access access;
};

// A word whose opcode field is no opcode (above 0xFFFF, or negative) names
// rA as its destination and rB as its first source, and computes nothing:
// both models pass on the value they last held and write it to rA.
inline constexpr OpcodeFacts NO_OPCODE = {
    "???", FORMAT_RRI, 0, FIELD_RA, FIELD_RB, FIELD_NONE, {nullptr, nullptr}, ACCESS_NONE};

inline constexpr OpcodeFacts OPCODE_FACTS[OPCODE_COUNT] = {
#define ISA_FACTS(name, text, format, operands, rd, rs1, rs2, role1, role2, access)                \
    {text,        FORMAT_##format, operands,       FIELD_##rd,                                     \
     FIELD_##rs1, FIELD_##rs2,     {role1, role2}, ACCESS_##access},
    ISA_OPCODES(ISA_FACTS)
#undef ISA_FACTS
};

// The facts of opcode `op`; NO_OPCODE for anything outside 0..7.
constexpr const OpcodeFacts &opcode_facts(int op) {
    return op >= 0 && op < OPCODE_COUNT ? OPCODE_FACTS[op] : NO_OPCODE;
}

constexpr int REGISTER_COUNT = 8;    // r0..r7; r0 reads as 0 and ignores writes
constexpr int MEMORY_SIZE = 512;     // words of the machine's memory, from address 0
constexpr Word HALT_WORD = 0xE071;   // jalr r0, r0 with low bits 0x71: stops a program
constexpr Word RESULT_MASK = 0xFFFF; // every computed result keeps its low 16 bits
constexpr int IMM7_MIN = -64;        // range of the signed 7-bit immediate
constexpr int IMM7_MAX = 63;

// Field extraction. field_op is the plain arithmetic shift, so a stored value
// above 0xFFFF yields an opcode above 7 and a negative one a negative opcode;
// opcode_facts() and opcode_name() are safe for both.
constexpr int field_op(Word word) { return word >> 13; }
constexpr int field_ra(Word word) { return (word >> 10) & 7; }
constexpr int field_rb(Word word) { return (word >> 7) & 7; }
constexpr int field_rc(Word word) { return word & 7; }
constexpr int field_imm7(Word word) {
    return (word & 0x40) ? ((word & 0x7F) | ~0x7F) : (word & 0x7F);
}
constexpr int field_imm10(Word word) { return word & 0x3FF; }

// The register number in `field` of `word`; 0 (r0, which reads as 0 and
// takes no write) for FIELD_NONE.
constexpr int field_register(Word word, Field field) {
    return field == FIELD_RA   ? field_ra(word)
           : field == FIELD_RB ? field_rb(word)
           : field == FIELD_RC ? field_rc(word)
                               : 0;
}

// Whether opcode `op` writes its result to rA: all but the store and the branch.
constexpr bool writes_ra(int op) { return opcode_facts(op).rd == FIELD_RA; }

// Whether EX really computes with the value of the first (rs1) or second
// (rs2) source register the pipeline names for `op`: lui reads neither, sw
// its base (rs1) and the value to store (rs2).
constexpr bool reads_rs1(int op) { return opcode_facts(op).roles[0] != nullptr; }
constexpr bool reads_rs2(int op) { return opcode_facts(op).roles[1] != nullptr; }

// Whether `op` reads or writes a data word: sw and lw.
constexpr bool accesses_memory(int op) { return opcode_facts(op).access != ACCESS_NONE; }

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
constexpr const char *opcode_name(int op) { return opcode_facts(op).name; }

#endif
