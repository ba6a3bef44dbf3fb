#include "simulator/machine.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string last_row(const std::string &diagram) {
    auto end = diagram.rfind("<tr align=center><td>");
    return diagram.substr(end);
}

TEST(Pipeline, TheHaltAloneTakesThreeRows) {
    std::string diagram = pipeline_part(run_words({HALT_WORD}).report);
    EXPECT_EQ(count_of(diagram, "<tr align=center>"), 3);
    EXPECT_EQ(count_of(diagram, "<br>halt"), 1);
}

TEST(Pipeline, AMemoryAccessTakesANumberedRowOfItsOwn) {
    std::string diagram =
        pipeline_part(run_words({encode_rri(OP_LW, 1, 0, 2), HALT_WORD, 0x0042}).report);
    // The lw is in EX in cycle 3, its memory row is 4, and its WB shows in row 5.
    EXPECT_NE(diagram.find("<tr align=center><td>4<td colspan=5 align=center>"
                           "qd = 0042 from mem[0x2]\n<tr align=center><td>5<"),
              std::string::npos);
    EXPECT_NE(diagram.find("<td >0000<br>0042<td>0000<br>0042\n"), std::string::npos);
}

TEST(Pipeline, AnEndlessLoopEndsAtCycle255) {
    std::string diagram = pipeline_part(run_words({encode_rri(OP_BNE, 1, 0, -1)}).report);
    EXPECT_EQ(last_row(diagram).rfind("<tr align=center><td>255<", 0), 0u);
}

TEST(Pipeline, OrAtMemoryRow256WhenALoadIsInExInCycle255) {
    // Each pass: lw, a nop, bne back and the two squashed words: five cycle rows, one memory row.
    std::vector<Word> loop{encode_rri(OP_LW, 2, 0, 3), 0, encode_rri(OP_BNE, 1, 0, -3), 0x0042};
    std::string diagram = pipeline_part(run_words(loop).report);
    EXPECT_EQ(last_row(diagram), "<tr align=center><td>256<td colspan=5 align=center>"
                                 "qd = 0042 from mem[0x3]\n");
}

TEST(Pipeline, TheStoppingCycleStillStoresAndTheFinalTablesShowIt) {
    // The sw behind the halt is in EX when the halt reaches WB.
    Outcome run = run_words({HALT_WORD, encode_rri(OP_SW, 1, 0, 2), 0});
    EXPECT_EQ(simulated().after_pipeline.memory[2], 0x1111);
    EXPECT_EQ(count_of(pipeline_part(run.report), "mem["), 0);
    EXPECT_EQ(count_of(run.report, "<td>E071<td>8402<td>1111"), 1);
}

} // namespace

// The records a run leaves, as any reader of them sees them.
namespace {

TEST(PipelineRun, RecordsEveryCycleTheStoppingOneLast) {
    run_words({addi(1, 0, 5), HALT_WORD});
    const PipelineRun &run = simulated().pipeline;
    ASSERT_EQ(run.count, 5); // four rows, then the halt in WB
    EXPECT_TRUE(run.halted);
    for (int n = 0; n < run.count; ++n)
        EXPECT_EQ(run.cycles[n].number, n + 1);
    EXPECT_EQ(run.cycles[4].wb_stage.head.word, HALT_WORD);
    EXPECT_TRUE(run.cycles[3].retired.valid && run.cycles[3].retired.matches);
    EXPECT_FALSE(run.cycles[4].retired.valid); // the stopping cycle compares nothing

    run_words({encode_rri(OP_BNE, 1, 0, -1)});
    EXPECT_FALSE(simulated().pipeline.halted);
    EXPECT_FALSE(simulated().reference.halted);
}

TEST(PipelineRun, ATakenBranchKeepsWhatItSquashed) {
    // bne r1, r0 taken to 3: the words at 1 and 2 are in ID and IF when it is in EX.
    run_words({encode_rri(OP_BNE, 1, 0, 2), addi(2, 3, 1), addi(4, 5, 1), HALT_WORD});
    const CycleRecord &c = simulated().pipeline.cycles[2];
    ASSERT_TRUE(c.redirected);
    EXPECT_FALSE(c.if_stage.head.valid || c.id_stage.head.valid);
    EXPECT_TRUE(c.fetched.head.valid && c.decoded.head.valid);
    EXPECT_EQ(c.fetched.head.pc, 2);
    EXPECT_EQ(c.fetched.head.rd, 4);
    EXPECT_EQ(c.decoded.head.pc, 1);
    EXPECT_EQ(c.decoded.head.rd, 2);
    EXPECT_EQ(c.decoded.head.rs1, 3);
    EXPECT_FALSE(simulated().pipeline.cycles[1].redirected);
}

TEST(PipelineRun, RecordsWhatExReadAndARangeMiss) {
    run_words({addi(1, 0, 5), encode_rri(OP_LW, 2, 1, 60), HALT_WORD});
    const CycleRecord &c = simulated().pipeline.cycles[3]; // the lw in EX, behind the addi in WB
    EXPECT_EQ(c.operands.rs1, 1);
    EXPECT_EQ(c.operands.forwarded_a, FORWARDING != 0);
    EXPECT_EQ(c.operands.a, FORWARDING ? 5 : 0x1111);
    EXPECT_TRUE(c.out_of_range);
    EXPECT_TRUE(simulated().reference.out_of_range[1]);
}

} // namespace
