// The final states of the two runs compared: what the summary's `agrees` and
// `differences` and a class grader read.
#include "final_state.h"
#include "run_program.h"
#include "summary.h"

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
                        "8738, \"pipeline\": 0}]}"),
              std::string::npos);
}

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
