#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Forwarding, BothOperandsOfOneInstructionQaFirst) {
    Outcome run = run_words({addi(1, 0, 5), encode_rrr(OP_ADD, 3, 1, 1), HALT_WORD});
    EXPECT_EQ(run.messages, "(cycle 4) qa forwarded: 0005\n(cycle 4) qb forwarded: 0005\n");
    EXPECT_EQ(count_of(run.report, "<td>0001<br>000a\n"), 1);
}

TEST(Forwarding, NeverFromAWriteToR0) {
    Outcome run = run_words({addi(0, 0, 5), encode_rrr(OP_ADD, 3, 0, 0), HALT_WORD});
    EXPECT_EQ(run.messages, "");
}

TEST(Forwarding, RegisterNumbersAloneDecide) {
    // lui's immediate bits 9..7 name r1: forwarded, though lui does not use it.
    Outcome lui = run_words({addi(1, 0, 5), encode_lui(2, 1 << 13), HALT_WORD});
    EXPECT_EQ(lui.messages, "(cycle 4) qa forwarded: 0005\n");

    // The instruction behind a jalr is squashed, and still takes the return address.
    Outcome jalr =
        run_words({addi(3, 0, 4), 0, encode_rri(OP_JALR, 7, 3, 0), addi(1, 7, 0), HALT_WORD});
    EXPECT_EQ(jalr.messages, "(cycle 6) qa forwarded: 0003\n");
    EXPECT_EQ(count_of(jalr.report, "<td bgcolor=FF0000>"), 0);
}

TEST(Forwarding, TheStoppingCycleAtTheLimitStillLogsAndShowsItsRows) {
    // Each pass: addi r1, then the bne that reads it; the last pass is cut by the limit.
    Outcome run = run_words({addi(1, 1, 1), encode_rri(OP_BNE, 1, 0, -2)});
    std::string diagram = pipeline_part(run.report);
    auto last_forwarding = diagram.rfind("<tr align=center><td><br><td bgcolor=FFFF00");
    EXPECT_EQ(diagram.find("<tr align=center><td>", last_forwarding + 1), std::string::npos);
    EXPECT_EQ(run.messages.substr(run.messages.rfind("(cycle")).rfind("(cycle 256) qb", 0), 0u);
}

TEST(Forwarding, AfterMemoryRow256TheStoppingCycleStillForwards) {
    // Each pass: lw r2, the add that reads it twice, bne back: five cycle rows and a
    // memory row. The last lw is in EX in cycle 255, so its memory row is 256 and the
    // add's forwardings are logged with the number the stopping cycle would carry.
    Outcome run = run_words({encode_rri(OP_LW, 2, 0, 3), encode_rrr(OP_ADD, 3, 2, 2),
                             encode_rri(OP_BNE, 1, 0, -3), 0x0042});
    std::string diagram = pipeline_part(run.report);
    std::string end = "<tr align=center><td>256<td colspan=5 align=center>qd = 0042 from mem[0x3]\n"
                      "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>qa forwarded: 0042\n"
                      "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>qb forwarded: 0042\n";
    ASSERT_GE(diagram.size(), end.size());
    EXPECT_EQ(diagram.substr(diagram.size() - end.size()), end);
    std::string last = "(cycle 251) qb forwarded: 0042\n"
                       "(cycle 257) qa forwarded: 0042\n(cycle 257) qb forwarded: 0042\n";
    ASSERT_GE(run.messages.size(), last.size());
    EXPECT_EQ(run.messages.substr(run.messages.size() - last.size()), last);
}

} // namespace
