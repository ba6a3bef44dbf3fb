/*
 * Runs small programs and compares the reference run's record, one entry per executed instruction,
 * with steps worked out by hand. run_words leaves its simulation in shared storage that
 * simulated() reads, so a test has to look at it before the next run replaces it. The table cases
 * compare whole traces through recorded_steps(); the other tests look at final registers, report
 * rows and messages.
 */
#include "simulator/machine.h"
#include "simulator/reference.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The three trace fields the table states. Equality and the printer below let EXPECT_EQ compare
// whole vectors and show readable entries on failure.
struct Step {
    int pc;
    Word value;
    int address;
    bool operator==(const Step &o) const {
        return pc == o.pc && value == o.value && address == o.address;
    }
};
std::ostream &operator<<(std::ostream &os, const Step &s) {
    return os << "{pc " << s.pc << ", value " << s.value << ", address " << s.address << "}";
}

std::vector<Step> recorded_steps() {
    std::vector<Step> steps;
    for (int n = 0; n < simulated().reference.count; ++n)
        steps.push_back({simulated().reference.trace[n].pc, simulated().reference.trace[n].value,
                         simulated().reference.trace[n].address});
    return steps;
}

struct ReferenceCase {
    const char *what;
    std::vector<Word> words;
    std::vector<Step> steps;
};

// Registers start as 0x1111 times their number, so bne r1, r0 is taken without any set-up and sw
// of r2 stores 0x2222. A taken branch goes to pc + 1 + offset: from 0, offset 1 gives 2 and offset
// -3 gives -2, recorded as 0xFFFE.
const ReferenceCase reference_cases[] = {
    {"halt first: nothing recorded", {HALT_WORD}, {}},
    {"nand of 0 and 0 is 0xFFFF", {encode_rrr(OP_NAND, 1, 0, 0), HALT_WORD}, {{0, 0xFFFF, 0}}},
    {"lui sets bits 15..6; add drops the carry",
     {encode_lui(1, 0xFFFF), encode_rrr(OP_ADD, 2, 1, 1), HALT_WORD},
     {{0, 0xFFC0, 0}, {1, 0xFF80, 0}}},
    {"addi of -64 from r0", {addi(1, 0, -64), HALT_WORD}, {{0, 0xFFC0, 0}}},
    {"bne not taken records 0", {encode_rri(OP_BNE, 0, 0, 5), HALT_WORD}, {{0, 0, 0}}},
    {"bne taken records its target",
     {encode_rri(OP_BNE, 1, 0, 1), addi(2, 0, 2), HALT_WORD},
     {{0, 2, 0}}},
    {"sw records the stored rA and its address; lw reads it back",
     {encode_rri(OP_SW, 2, 0, 4), encode_rri(OP_LW, 3, 0, 4), HALT_WORD, 0, 0},
     {{0, 0x2222, 4}, {1, 0x2222, 4}}},
    {"jalr records the return address and jumps to rB",
     {addi(3, 0, 3), encode_rri(OP_JALR, 5, 3, 0), addi(1, 0, 1), HALT_WORD},
     {{0, 3, 0}, {1, 2, 0}}},
    {"a load out of range delivers the previous result",
     {addi(1, 0, 7), encode_rri(OP_LW, 2, 0, 40), HALT_WORD},
     {{0, 7, 0}, {1, 7, 40}}},
    {"a word with no opcode keeps the previous result",
     {addi(1, 0, 9), 0x10000, -1, HALT_WORD},
     {{0, 9, 0}, {1, 9, 0}, {2, 9, 0}}},
    {"a branch below address 0 runs the zeros there up to address 0",
     {encode_rri(OP_BNE, 1, 0, -3), HALT_WORD},
     {{0, 0xFFFE, 0}, {-2, 0, 0}, {-1, 0, 0}, {0, 0xFFFE, 0}}},
};

class Reference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(Reference, RecordsEachInstructionItRuns) {
    const ReferenceCase &c = GetParam();
    run_words(c.words);
    std::vector<Step> steps = recorded_steps();
    // The branch below address 0 comes back to pc 0 and fills the trace, so only its stated steps
    // are compared. A run that halts keeps its full length, so one step too many fails.
    if (simulated().reference.count == TRACE_CAPACITY)
        steps.resize(c.steps.size()); // an endless loop: its start
    EXPECT_EQ(steps, c.steps) << c.what;
}

// Cases are named by index because the descriptions hold spaces, which a test name may not
// contain.
INSTANTIATE_TEST_SUITE_P(Opcodes, Reference, testing::ValuesIn(reference_cases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Reference, WritesRegistersButNeverR0) {
    Outcome run = run_words({addi(0, 0, 5), addi(1, 0, 6), encode_rri(OP_SW, 1, 0, 0), HALT_WORD});
    EXPECT_EQ(simulated().reference.trace[0].value, 5); // shown, though r0 stays 0
    EXPECT_EQ(simulated().after_reference.registers[0], 0);
    EXPECT_NE(run.report.find("<tr><td bgcolor=FFFFCC>1<td>00<td>addi<td>0<td>0005<td><br>\n"),
              std::string::npos);
    // The first cell counts instructions from 1 and the second is the pc, so the sw at pc 2 stands
    // in row 3.
    EXPECT_NE(run.report.find("<tr><td bgcolor=FFFFCC>3<td>02<td>sw<td>1<td>0006<td>0000\n"),
              std::string::npos);
}

TEST(Reference, StopsAfter256InstructionsOfALoop) {
    Outcome run = run_words({encode_rri(OP_BNE, 1, 0, -1)}); // branches to itself
    EXPECT_EQ(simulated().reference.count, TRACE_CAPACITY);
    EXPECT_EQ(count_of(run.report, "<td>bne<td>1<td>0000<td><br>\n"), TRACE_CAPACITY);
}

TEST(Reference, NamesAWordWithoutOpcodeAndTellsARangeFault) {
    Outcome run = run_words({-1, encode_rri(OP_LW, 1, 0, -1), HALT_WORD});
    EXPECT_NE(run.report.find("<td>?\?\?<td>7<td>0000<td><br>\n"), std::string::npos);
    EXPECT_NE(run.report.find("<td>lw<td>1<td>0000<td>FFFFFFFF\n"), std::string::npos);
    // Once in the reference run, once in the pipeline run.
    EXPECT_EQ(run.messages, "address ffffffff out of range\naddress ffffffff out of range\n");
}

} // namespace
