// Read-after-write hazards, every way an operand is used, with 0, 1 and 2
// unrelated instructions between producer and consumer.
//
// EX reads the register file before WB writes it in the same cycle, so a
// consumer directly behind its producer reads the stale reset value: the plain
// build shows it in red, the forwarding build takes the value from WB and
// logs one forwarding. One instruction between is enough for both builds.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

// The program of a case: the producer writes r1 at address 0, `gap`
// unrelated instructions follow, then the consumer, an instruction a taken
// branch or jump skips, the halt word (address `target`), and one data word
// (address `data`) that writes no register when fetched behind the halt.
struct Layout {
    int target, data;
};
Layout layout_for(int gap) { return Layout{gap + 3, gap + 4}; }

struct HazardCase {
    const char *use;
    const char *forwarded;            // the operand the forwarding log names
    int (*produced)(const Layout &);  // the value the producer puts in r1
    Word (*consumer)(const Layout &); // reads r1
};

const HazardCase hazard_cases[] = {
    {"alu_rs1", "qa", [](const Layout &) { return 5; },
     [](const Layout &) { return encode_rrr(OP_ADD, 2, 1, 3); }},
    {"alu_rs2", "qb", [](const Layout &) { return 5; },
     [](const Layout &) { return encode_rrr(OP_NAND, 2, 3, 1); }},
    {"address_base", "qa", [](const Layout &l) { return l.data; },
     [](const Layout &) { return encode_rri(OP_LW, 2, 1, 0); }},
    {"store_data", "qb", [](const Layout &) { return 5; },
     [](const Layout &l) { return encode_rri(OP_SW, 1, 0, l.data); }},
    {"branch_compare_ra", "qb", [](const Layout &) { return 0; },
     [](const Layout &) { return encode_rri(OP_BNE, 1, 0, 1); }},
    {"branch_compare_rb", "qa", [](const Layout &) { return 0; },
     [](const Layout &) { return encode_rri(OP_BNE, 0, 1, 1); }},
    {"jalr_target", "qa", [](const Layout &l) { return l.target; },
     [](const Layout &) { return encode_rri(OP_JALR, 2, 1, 0); }},
};

std::vector<Word> hazard_program(const HazardCase &c, int gap) {
    Layout l = layout_for(gap);
    std::vector<Word> words{addi(1, 0, c.produced(l))};
    const Word unrelated[] = {addi(6, 0, 6), addi(5, 0, 5)};
    for (int i = 0; i < gap; ++i)
        words.push_back(unrelated[i]);
    words.push_back(c.consumer(l));
    words.push_back(addi(4, 0, 4));
    words.push_back(HALT_WORD);
    words.push_back(0x0042);
    return words;
}

// The register and memory tables after the reference run and after the pipeline run.
std::string state_after_reference(const std::string &report) {
    auto begin = report.find("<h3>Registers</h3>");
    return report.substr(begin, report.find("<h3>Pipeline Results</h3>") - begin);
}
std::string state_after_pipeline(const std::string &report) {
    return report.substr(report.rfind("<h3>Registers</h3>"));
}

// Keeps the test names and failure messages readable.
void PrintTo(const HazardCase &c, std::ostream *os) { *os << c.use; }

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
                         testing::Combine(testing::ValuesIn(hazard_cases),
                                          testing::Values(0, 1, 2)),
                         case_name);

} // namespace
