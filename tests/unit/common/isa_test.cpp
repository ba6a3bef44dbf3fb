#include "common/isa.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Fields, ExtractEachFieldOfAWord) {
    // add r3, r5, r6 with junk in the unused bits 6..3
    Word word = encode_rrr(OP_NAND, 3, 5, 6) | 0x78;
    EXPECT_EQ(field_op(word), OP_NAND);
    EXPECT_EQ(field_ra(word), 3);
    EXPECT_EQ(field_rb(word), 5);
    EXPECT_EQ(field_rc(word), 6);
    EXPECT_EQ(field_imm10(word), word & 0x3FF);
}

TEST(Fields, Imm7IsSignExtendedFromBit6) {
    struct Case {
        Word low_bits;
        int value;
    } cases[] = {{0x00, 0}, {0x3F, 63}, {0x40, -64}, {0x7F, -1}, {0x41, -63}};
    for (const Case &c : cases)
        EXPECT_EQ(field_imm7(0xC000 | c.low_bits), c.value) << std::hex << c.low_bits;
}

TEST(Fields, OpcodeIsThePlainShiftEvenOutsideSixteenBits) {
    EXPECT_EQ(field_op(0xFFFF), 7);
    EXPECT_EQ(field_op(0x10000), 8);
    EXPECT_EQ(field_op(-1), -1);
}

TEST(Encodings, MatchTheAssemblersWordForms) {
    EXPECT_EQ(encode_rrr(OP_ADD, 1, 2, 3), 0x0503);
    EXPECT_EQ(encode_rri(OP_ADDI, 1, 0, 5), 0x2405);
    EXPECT_EQ(encode_rri(OP_BNE, 1, 2, -1), 0xC57F); // bne to itself
    EXPECT_EQ(encode_rri(OP_LW, 7, 7, -64), 0xBFC0);
    EXPECT_EQ(encode_lui(1, 0xFFC0), 0x67FF); // upper ten bits all set
    EXPECT_EQ(encode_lui(2, 0x1234), 0x6800 | (0x1234 >> 6));
    EXPECT_EQ(encode_lui(2, -1), 0x6BFF); // arithmetic shift, masked
    EXPECT_EQ(encode_sys(0x25), 0xE015);
    EXPECT_EQ(encode_exc(1), HALT_WORD);
    EXPECT_EQ(encode_exc(0), encode_rri(OP_JALR, 0, 0, 0x70));
}

TEST(Encodings, DecodeBackToTheirFields) {
    for (int op = 0; op < OPCODE_COUNT; ++op)
        for (int imm = IMM7_MIN; imm <= IMM7_MAX; ++imm) {
            Word word = encode_rri(op, 6, 1, imm);
            ASSERT_EQ(field_op(word), op);
            ASSERT_EQ(field_ra(word), 6);
            ASSERT_EQ(field_rb(word), 1);
            ASSERT_EQ(field_imm7(word), imm);
        }
}

TEST(Mnemonics, NameEveryOpcodeAndNothingElse) {
    const char *names[] = {"add", "addi", "nand", "lui", "sw", "lw", "bne", "jalr"};
    for (int op = 0; op < OPCODE_COUNT; ++op)
        EXPECT_STREQ(opcode_name(op), names[op]);
    EXPECT_STREQ(opcode_name(8), "???");
    EXPECT_STREQ(opcode_name(-1), "???");
    EXPECT_STREQ(opcode_name(field_op(0x7FFFFFFF)), "???");
}

// One walk of the opcode table: every row's fields land where its format
// puts them in an encoded word, and what it names agrees with what it says
// the instruction does.
TEST(OpcodeFacts, EachRowAgreesWithItsEncoding) {
    struct Expected {
        Format format;
        int rd, rs1, rs2; // register numbers in a word encoded with rA 1, rB 2, rC 3
        bool reads[2];
        Access access;
    };
    const Expected expected[OPCODE_COUNT] = {
        {FORMAT_RRR, 1, 2, 3, {true, true}, ACCESS_NONE},  // add
        {FORMAT_RRI, 1, 2, 0, {true, false}, ACCESS_NONE}, // addi
        {FORMAT_RRR, 1, 2, 3, {true, true}, ACCESS_NONE},  // nand
        {FORMAT_RI, 1, 2, 0, {false, false}, ACCESS_NONE}, // lui: rB is immediate bits
        {FORMAT_RRI, 0, 2, 1, {true, true}, ACCESS_STORE}, // sw
        {FORMAT_RRI, 1, 2, 0, {true, false}, ACCESS_LOAD}, // lw
        {FORMAT_RRI, 0, 2, 1, {true, true}, ACCESS_NONE},  // bne
        {FORMAT_RRI, 1, 2, 0, {true, false}, ACCESS_NONE}, // jalr
    };
    for (int op = 0; op < OPCODE_COUNT; ++op) {
        const OpcodeFacts &facts = opcode_facts(op);
        const Expected &e = expected[op];
        Word word = facts.format == FORMAT_RRR   ? encode_rrr(op, 1, 2, 3)
                    : facts.format == FORMAT_RRI ? encode_rri(op, 1, 2, 3)
                                                 : encode_lui(1, 2 << 13);
        SCOPED_TRACE(facts.name);
        EXPECT_EQ(field_op(word), op);
        EXPECT_EQ(facts.format, e.format);
        EXPECT_EQ(field_register(word, facts.rd), e.rd);
        EXPECT_EQ(field_register(word, facts.rs1), e.rs1);
        EXPECT_EQ(field_register(word, facts.rs2), e.rs2);
        EXPECT_EQ(writes_ra(op), e.rd != 0);
        EXPECT_EQ(reads_rs1(op), e.reads[0]);
        EXPECT_EQ(reads_rs2(op), e.reads[1]);
        // A source that is read is one the pipeline names.
        EXPECT_TRUE(!reads_rs2(op) || facts.rs2 != FIELD_NONE);
        EXPECT_EQ(facts.access, e.access);
        EXPECT_EQ(accesses_memory(op), e.access != ACCESS_NONE);
        // The assembly statement names rA, then rB and a third operand where the word has one.
        EXPECT_EQ(facts.operands, facts.format == FORMAT_RI || op == OP_JALR ? 2 : 3);
    }
    // A word with no opcode names rA and rB, reads nothing and writes rA.
    EXPECT_EQ(&opcode_facts(OPCODE_COUNT), &NO_OPCODE);
    EXPECT_EQ(&opcode_facts(-1), &NO_OPCODE);
    EXPECT_TRUE(writes_ra(-1));
    EXPECT_FALSE(reads_rs1(8) || reads_rs2(8) || accesses_memory(8));
}
