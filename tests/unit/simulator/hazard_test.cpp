// Read-after-write hazards, every way an operand is used, with 0, 1 and 2
// unrelated instructions between producer and consumer.
//
// EX reads the register file before WB writes it in the same cycle, so a
// consumer directly behind its producer reads the stale reset value: the plain
// build shows it in red, the forwarding build takes the value from WB and
// logs one forwarding. One instruction between is enough for both builds.
#include "tests/unit/simulator/hazard_cases.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

// The register and memory tables after the reference run and after the pipeline run.
std::string state_after_reference(const std::string &report) {
    auto begin = report.find("<h3>Registers</h3>");
    return report.substr(begin, report.find("<h3>Pipeline Results</h3>") - begin);
}
std::string state_after_pipeline(const std::string &report) {
    return report.substr(report.rfind("<h3>Registers</h3>"));
}

class Hazard : public testing::TestWithParam<std::tuple<HazardCase, int>> {};

TEST_P(Hazard, ConsumerSeesTheProducedValueUnlessDirectlyBehindWithoutForwarding) {
    const auto &[c, gap] = GetParam();
    Outcome run = run_words(hazard_program(c, gap));
    bool stale = !FORWARDING && gap == 0;
    if (stale) {
        EXPECT_GT(count_of(run.report, "<td bgcolor=FF0000>"), 0);
    } else {
        EXPECT_EQ(count_of(run.report, "<td bgcolor=FF0000>"), 0);
        EXPECT_EQ(state_after_pipeline(run.report), state_after_reference(run.report));
    }

    bool forwards = FORWARDING && gap == 0;
    std::string log, row;
    if (forwards) {
        char line[64];
        // The consumer is in EX in cycle 4; the producer, in WB, delivers r1.
        std::snprintf(line, sizeof line, "(cycle 4) %s forwarded: %04x\n", c.forwarded,
                      c.produced(layout_for(gap)));
        log = line;
        row = std::string("<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>") + (line + 10);
    }
    if (!stale) {
        EXPECT_EQ(run.messages, log);
    }
    EXPECT_EQ(count_of(run.report, "forwarded"), forwards ? 1 : 0);
    if (forwards) {
        // The row stands directly above the row of cycle 4.
        EXPECT_NE(run.report.find(row + "<tr align=center><td>4<"), std::string::npos);
    }
}

std::string case_name(const testing::TestParamInfo<Hazard::ParamType> &info) {
    return std::string(std::get<0>(info.param).use) + "_gap" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryOperandUse, Hazard,
                         testing::Combine(testing::ValuesIn(hazard_cases,
                                                            hazard_cases + HAZARD_CASE_COUNT),
                                          testing::Values(0, 1, 2)),
                         case_name);

} // namespace
