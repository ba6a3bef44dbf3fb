// The final states of the two runs compared: what the summary's `agrees` and
// `differences` and a class grader read.
#include "simulator/final_state.h"
#include "tests/unit/simulator/run_program.h"
#include "simulator/summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Word nop() { return 0; }

// 0: addi r1, r0, 5; 1: nop; 2: addi r1, r1, 1 (r1 = 6); 3: sw r2, r1, 0
// reads its base r1 while the addi at 2 is in WB: without forwarding it
// stores r2 at 5 instead of 6. The store's ok cell compares only its pc and
// the value stored, so no cell is red.
const std::vector<Word> stale_base_store = {addi(1, 0, 5), nop(), addi(1, 1, 1),
                                            encode_rri(OP_SW, 2, 1, 0), HALT_WORD, 0, 0};

TEST(FinalState, AStoreWithAStaleBaseDisagreesThoughNoCellIsRed) {
    run_words(stale_base_store);
    FinalStateDifferences d;
    compare_final_state(simulated(), d);
    EXPECT_EQ(d.register_count, 0);
    if (FORWARDING) {
        EXPECT_EQ(d.memory_count, 0);
        EXPECT_TRUE(pipeline_agrees(simulated()));
        return;
    }
    ASSERT_EQ(d.memory_count, 2);
    EXPECT_EQ(d.memory[0].address, 5);
    EXPECT_EQ(d.memory[0].reference, 0);
    EXPECT_EQ(d.memory[0].pipeline, 0x2222);
    EXPECT_EQ(d.memory[1].address, 6);
    EXPECT_EQ(d.memory[1].reference, 0x2222);
    EXPECT_EQ(d.memory[1].pipeline, 0);
    EXPECT_FALSE(pipeline_agrees(simulated()));
    std::string json = summary_written("prog.hex");
    EXPECT_NE(json.find("\"agrees\": false"), std::string::npos);
    EXPECT_NE(json.find("\"differences\": {\"registers\": [], \"memory\": [{\"address\": 5, "
                        "\"reference\": 0, \"pipeline\": 8738}, {\"address\": 6, \"reference\": "
                        "8738, \"pipeline\": 0}], \"accesses\": [{\"entry\": 4, \"pc\": 3, "
                        "\"reference\": 6, \"pipeline\": 5}]}"),
              std::string::npos);
}

// Runs that end alike but are not the same run: `agrees` is false though no
// cell is red and the registers and memory end the same.
struct NotTheSameRun {
    const char *name;
    std::vector<Word> words;
    int accesses;     // how many accesses went elsewhere
    const char *said; // what the explanation says instead of "every instruction ... agrees"
};

std::vector<Word> nops_then_halt(int count) {
    std::vector<Word> words(count, 0);
    words.push_back(HALT_WORD);
    return words;
}

const NotTheSameRun NOT_THE_SAME[] = {
    // sw r1, r2, 0 reads its base r2 stale (2222) where the reference's is
    // 20: both addresses lie outside the four loaded words, so both stores
    // are skipped and memory ends the same.
    {"a store sent elsewhere, both skipped",
     {addi(1, 0, 5), addi(2, 0, 20), encode_rri(OP_SW, 1, 2, 0), HALT_WORD},
     1,
     "the store at 0002, in EX in cycle 5, went to mem[0x2222] (address 8738) where the "
     "reference's went to mem[0x14] (address 20)."},
    // 253 instructions before the halt: the reference halts, the pipeline
    // runs out of its 256 cycles first.
    {"the pipeline out of cycles before its halt", nops_then_halt(253), 0,
     "it did not halt within its 256 cycles, where the reference halted."},
};

class NotTheSame : public testing::TestWithParam<NotTheSameRun> {};

TEST_P(NotTheSame, DoesNotAgree) {
    const NotTheSameRun &c = GetParam();
    run_words(c.words);
    FinalStateDifferences d;
    compare_final_state(simulated(), d);
    bool stale = !FORWARDING || c.accesses == 0; // forwarding mends the stale base
    EXPECT_TRUE(same_final_state(d)) << c.name;
    EXPECT_EQ(d.access_count, stale ? c.accesses : 0) << c.name;
    EXPECT_EQ(pipeline_agrees(simulated(), d), !stale) << c.name;
    std::string json = summary_written("prog.hex");
    EXPECT_NE(json.find(stale ? "\"agrees\": false" : "\"agrees\": true"), std::string::npos);
    std::string section = explanation_written("prog.hex");
    EXPECT_EQ(section.find(c.said) != std::string::npos, stale) << section;
}

INSTANTIATE_TEST_SUITE_P(Cases, NotTheSame, testing::ValuesIn(NOT_THE_SAME));

TEST(FinalState, AWrongRegisterIsADifference) {
    // addi r2, r1, 1 reads r1 stale: r2 ends 1112 where the reference has 6.
    run_words({addi(1, 0, 5), addi(2, 1, 1), HALT_WORD});
    FinalStateDifferences d;
    compare_final_state(simulated(), d);
    EXPECT_EQ(d.memory_count, 0);
    if (FORWARDING) {
        EXPECT_EQ(d.register_count, 0);
        EXPECT_TRUE(pipeline_agrees(simulated(), d));
        return;
    }
    ASSERT_EQ(d.register_count, 1);
    EXPECT_EQ(d.registers[0].reg, 2);
    EXPECT_EQ(d.registers[0].reference, 6);
    EXPECT_EQ(d.registers[0].pipeline, 0x1112);
    EXPECT_FALSE(pipeline_agrees(simulated(), d));
}

TEST(FinalState, AProgramWithoutHazardsAgrees) {
    run_words({addi(1, 0, 5), nop(), addi(2, 1, 1), HALT_WORD});
    FinalStateDifferences d;
    compare_final_state(simulated(), d);
    EXPECT_TRUE(same_final_state(d));
    EXPECT_TRUE(pipeline_agrees(simulated(), d));
    EXPECT_NE(summary_written("prog.hex").find("\"agrees\": true"), std::string::npos);
}

} // namespace
