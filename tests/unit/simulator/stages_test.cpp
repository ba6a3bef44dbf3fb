/*
 * Calls the pipeline's stage functions one at a time on latches filled by hand and checks the
 * records, pc and machine state they leave. The pipelines all point at one shared machine, so a
 * test that calls a stage loads that machine first. No clock moves records along: a test, or
 * entering_ex(), copies a stage's record into the next latch itself. The retire test takes its
 * expected values from a real reference run.
 */
#include "simulator/machine.h"
#include "simulator/pipeline.h"
#include "simulator/reference.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

Machine machine;

// An empty pipeline on `machine`.
Pipeline on_machine() {
    Pipeline p{};
    p.machine = &machine;
    return p;
}

// A role of 0 means no register. sw and bne write nothing and read rA as rs2. For lui, rs1 still
// comes from rB's bits: the low six bits of the value are dropped, so 2 << 13 lands at bit 7,
// where rB starts.
struct Roles {
    Word word;
    int rd, rs1, rs2;
};

// rA = 1, rB = 2, rC = 3 in every word.
const Roles register_roles[] = {
    {encode_rrr(OP_ADD, 1, 2, 3), 1, 2, 3},
    {encode_rri(OP_ADDI, 1, 2, 3), 1, 2, 0},
    {encode_rrr(OP_NAND, 1, 2, 3), 1, 2, 3},
    {encode_lui(1, 2 << 13 | 3 << 6), 1, 2, 0},
    {encode_rri(OP_SW, 1, 2, 3), 0, 2, 1},
    {encode_rri(OP_LW, 1, 2, 3), 1, 2, 0},
    {encode_rri(OP_BNE, 1, 2, 3), 0, 2, 1},
    {encode_rri(OP_JALR, 1, 2, 3), 1, 2, 0},
    {0x10000 | encode_rrr(OP_ADD, 1, 2, 3), 1, 2, 0}, // opcode 8: writes rA as the reference does
};

TEST(StageIf, NamesTheRegistersEachOpcodeWritesAndReads) {
    for (const Roles &r : register_roles) {
        load_text(hex_text({}), machine);
        // Written straight into memory, so the word wider than 16 bits reaches IF as it stands.
        machine.memory[0] = r.word;
        Pipeline p = on_machine();
        stage_if(p);
        EXPECT_EQ(p.if_stage.head.rd, r.rd) << std::hex << r.word;
        EXPECT_EQ(p.if_stage.head.rs1, r.rs1) << std::hex << r.word;
        EXPECT_EQ(p.if_stage.head.rs2, r.rs2) << std::hex << r.word;
        EXPECT_EQ(p.pc, 1);
    }
}

TEST(StageIf, ShadesEveryFourthCycleAndMarksWordsBehindTheHalt) {
    load_text(hex_text({HALT_WORD, addi(1, 0, 1)}), machine);
    Pipeline p = on_machine();
    p.cycle = 2;
    stage_if(p);
    EXPECT_TRUE(p.if_stage.head.shade);
    EXPECT_TRUE(p.if_stage.head.valid && p.if_stage.head.halt);

    // Does what the end of a cycle would: IF finds the halt in the latch ahead of it and marks the
    // addi, fetched from pc 1, as not valid but still halting. The copy must come before the next
    // stage_if, which overwrites if_stage.
    p.if_id = p.if_stage;
    p.cycle = 3;
    stage_if(p);
    EXPECT_FALSE(p.if_stage.head.shade);
    EXPECT_FALSE(p.if_stage.head.valid);
    EXPECT_TRUE(p.if_stage.head.halt);
}

// Squashed: the word 0 writing nothing; pc 7, the shade and the sources 2 and 4 kept.
template <typename Record> void expect_squashed(const Record &r) {
    EXPECT_FALSE(r.head.valid || r.head.halt);
    EXPECT_EQ(r.head.word, 0);
    EXPECT_EQ(r.head.rd, 0);
    EXPECT_TRUE(r.head.shade);
    EXPECT_EQ(r.head.pc, 7);
    EXPECT_EQ(r.head.rs1, 2);
    EXPECT_EQ(r.head.rs2, 4);
}

TEST(Squash, EmptiesTheRecordButKeepsPcShadeAndSources) {
    // The head's values are valid, halt, pc, word, rd, rs1, rs2 and shade, in that order; the 5
    // behind it is the op.
    IfRecord f{{true, true, 7, 0x1234, 3, 2, 4, true}, 5};
    squash_if(f);
    expect_squashed(f);
    EXPECT_EQ(f.op, 0);

    IdRecord d{{true, true, 7, 0x1234, 3, 2, 4, true}};
    squash_id(d);
    expect_squashed(d);
}

// A pipeline whose EX latch holds `word` at `pc`, as IF and ID would have made it.
Pipeline entering_ex(Word word, int pc, bool halt = false) {
    Pipeline p = on_machine();
    machine.memory[pc] = word;
    p.pc = pc;
    stage_if(p);
    p.if_id = p.if_stage;
    stage_id(p);
    p.id_ex = p.id_stage;
    p.id_ex.head.halt = halt;
    // Puts valid younger instructions in IF and ID, with pc at 21. A redirect then shows as two
    // invalid records and a new pc, and going straight on as two valid ones with pc still 21.
    p.if_stage = IfRecord{{true, false, 20, 1, 1, 0, 0, false}, 0};
    p.id_stage = IdRecord{{true, false, 19, 1, 1, 0, 0, false}};
    p.pc = 21;
    return p;
}

TEST(StageEx, TakenBranchSquashesTheTwoYoungerInstructions) {
    load_text(hex_text({}), machine);
    // The target is 10 + 1 - 5 = 6, which is also the result recorded.
    Pipeline p = entering_ex(encode_rri(OP_BNE, 1, 0, -5), 10);
    stage_ex(p);
    EXPECT_EQ(p.pc, 6);
    EXPECT_EQ(p.ex_stage.result, 6);
    EXPECT_FALSE(p.if_stage.head.valid);
    EXPECT_FALSE(p.id_stage.head.valid);

    // r0 equals itself, so this branch is not taken and its result is 0.
    p = entering_ex(encode_rri(OP_BNE, 0, 0, -5), 10);
    stage_ex(p);
    EXPECT_EQ(p.pc, 21);
    EXPECT_EQ(p.ex_stage.result, 0);
    EXPECT_TRUE(p.if_stage.head.valid && p.id_stage.head.valid);
}

TEST(StageEx, JalrJumpsToRbUnlessItIsTheHalt) {
    load_text(hex_text({}), machine);
    // r3 starts as 0x3333 and becomes the pc; the result is the return address, 10 + 1 = 11.
    Pipeline p = entering_ex(encode_rri(OP_JALR, 5, 3, 0), 10);
    stage_ex(p);
    EXPECT_EQ(p.pc, 0x3333);
    EXPECT_EQ(p.ex_stage.result, 11);
    EXPECT_FALSE(p.if_stage.head.valid || p.id_stage.head.valid);

    // The halt word has jalr's opcode, so it is the halt flag that keeps EX from jumping.
    p = entering_ex(HALT_WORD, 10, true);
    p.result = 0x77;
    stage_ex(p);
    EXPECT_EQ(p.pc, 21);
    EXPECT_EQ(p.ex_stage.result, 0x77); // nothing computed: the shared result stands
    EXPECT_TRUE(p.if_stage.head.valid && p.id_stage.head.valid);
}

TEST(StageEx, StoresAndLoadsInsideMemoryOnly) {
    // Four words are loaded, so addresses 0 to 3 are inside memory and 4 is the first outside.
    load_text(hex_text({0, 0, 0, 0x4321}), machine);
    Pipeline p = entering_ex(encode_rri(OP_SW, 2, 0, 2), 0);
    stage_ex(p);
    EXPECT_TRUE(p.ex_stage.mem_access);
    EXPECT_EQ(p.ex_stage.address, 2);
    EXPECT_EQ(machine.memory[2], 0x2222);

    p = entering_ex(encode_rri(OP_LW, 1, 0, 3), 0);
    stage_ex(p);
    EXPECT_EQ(p.ex_stage.result, 0x4321);

    EXPECT_FALSE(p.out_of_range);

    p = entering_ex(encode_rri(OP_LW, 1, 0, 4), 0);
    // A recognisable value, to show that a load out of range leaves the shared result as it was.
    p.result = 0x55;
    stage_ex(p);
    EXPECT_TRUE(p.ex_stage.mem_access);
    EXPECT_TRUE(p.out_of_range);
    EXPECT_EQ(p.ex_stage.result, 0x55);
}

// WB goes by rd and not by the valid flag, which is why squashing a record also has to set its rd
// to 0.
TEST(StageWb, WritesTheDestinationWhetherOrNotTheRecordIsValid) {
    load_text("", machine);
    Pipeline p = on_machine();
    p.ex_wb = ExRecord{{false, false, 4, 0, 6, 0, 0, false}, false, 0, 0x0abc};
    stage_wb(p);
    EXPECT_EQ(machine.registers[6], 0x0abc);
    EXPECT_EQ(p.result, 0x0abc);
    EXPECT_FALSE(p.wb_stage.head.valid);
}

TEST(Retire, ComparesPcAndValueWithTheNextTraceEntry) {
    run_words({addi(1, 0, 5), addi(2, 0, 6), HALT_WORD});
    Pipeline p = on_machine();
    // Only the trace is borrowed from that run, with the entries pc 0, value 5 and pc 1, value 6.
    // The pointer is good until the next run.
    p.reference = &simulated().reference;
    p.wb_stage = WbRecord{{true, false, 0, 0, 1, 0, 0, false}, 5};
    Retirement r = retire(p);
    EXPECT_TRUE(r.valid && r.matches);
    EXPECT_EQ(p.retired, 1);

    // An invalid record uses up no trace entry, so the count stays at 1 and the next valid one is
    // compared with entry 1.
    p.wb_stage = WbRecord{{false, false, 0, 0, 0, 0, 0, false}, 0};
    EXPECT_FALSE(retire(p).valid);
    EXPECT_EQ(p.retired, 1);

    // The pc is right but 7 is not the expected 6; the returned record carries the expected pair.
    p.wb_stage = WbRecord{{true, false, 1, 0, 2, 0, 0, false}, 7};
    r = retire(p);
    EXPECT_FALSE(r.matches);
    EXPECT_EQ(r.pc, 1);
    EXPECT_EQ(r.value, 6);
    EXPECT_EQ(p.result, 6); // the ok cell leaves the expected value for EX
}

} // namespace
