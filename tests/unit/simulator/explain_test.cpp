// The causes the explanation names for red ok cells: for every kind a small
// program that produces it, checked for the rows, registers and pcs named.
#include "simulator/explain.h"
#include "simulator/explain_html.h"
#include "simulator/run_analysis.h"
#include "tests/unit/simulator/hazard_cases.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const Explanation &explain_words(const std::vector<Word> &words) {
    static std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    run_words(words);
    analyse_run(simulated(), true, *analysis, simulated_listing());
    return analysis->explanation;
}

std::string section_of(const char *hex_name) { return explanation_written(hex_name); }

// The k-th root of `roots`, earliest first.
const Root &root_of(const Explanation &e, const RootSet &roots, int k = 0) {
    int id = next_root(roots, -1);
    while (k-- > 0)
        id = next_root(roots, id);
    return e.roots[id];
}

// A stale read of r1, its operand `operand`, by the instruction at `pc` in
// EX in cycle `row`, behind the instruction at `producer_pc`.
void expect_stale_r1(const Explanation &e, const OperandFault &o, int operand, int pc,
                     int producer_pc, int row) {
    ASSERT_TRUE(o.wrong && o.hazard);
    EXPECT_EQ(o.reg, 1);
    EXPECT_FALSE(o.value_wrong);
    ASSERT_GE(o.hazard_root, 0);
    const Root &r = e.roots[o.hazard_root];
    EXPECT_EQ(r.kind, ROOT_STALE_READ);
    EXPECT_EQ(r.operand, operand);
    EXPECT_EQ(r.pc, pc);
    EXPECT_EQ(r.producer_pc, producer_pc);
    EXPECT_EQ(r.row, row);
    EXPECT_EQ(o.hazard_advice.between, 1);
}

// The kind of the first entry for each hazard case directly behind its
// producer, and the consumer's operand that reads r1.
struct HazardEntry {
    const char *use;
    EntryKind kind;
    int operand;
};
const HazardEntry hazard_entries[] = {
    {"alu_rs1", ENTRY_OPERANDS, 0},
    {"alu_rs2", ENTRY_OPERANDS, 1},
    {"address_base", ENTRY_OPERANDS, 0},
    {"store_data", ENTRY_OPERANDS, 1},
    // Taken on the stale value, straight to the halt: the branch's own cell.
    {"branch_compare_ra", ENTRY_WRONG_PATH, 1},
    {"branch_compare_rb", ENTRY_WRONG_PATH, 0},
    // The jump's cell is white; what follows it is past the reference's end.
    {"jalr_target", ENTRY_ENDED, 0},
};

class ExplainedHazard : public testing::TestWithParam<int> {};

TEST_P(ExplainedHazard, NamesTheRegisterReadStaleTheCycleAndBothPcs) {
    const HazardCase &c = hazard_cases[GetParam()];
    const HazardEntry &expected = hazard_entries[GetParam()];
    ASSERT_STREQ(c.use, expected.use);
    for (int gap = 0; gap < 3; ++gap) {
        const Explanation &e = explain_words(hazard_program(c, gap));
        if (FORWARDING || gap > 0) {
            EXPECT_EQ(e.entry_count, 0) << "gap " << gap;
            EXPECT_EQ(e.early_halt.row, 0);
            continue;
        }
        ASSERT_GE(e.entry_count, 1);
        const Entry &entry = e.entries[0];
        EXPECT_EQ(entry.kind, expected.kind);
        EXPECT_EQ(entry.row, count_run(simulated()).first_mismatch_row);
        bool branch = entry.kind == ENTRY_WRONG_PATH || entry.kind == ENTRY_ENDED;
        const Fault &f = branch ? branch_fault_of(e, entry) : fault_of(e, entry);
        if (branch) {
            EXPECT_EQ(entry.branch_pc, 1);
        }
        // The consumer at 1 is in EX in cycle 4, the producer at 0 in WB.
        expect_stale_r1(e, f.operands[expected.operand], expected.operand, 1, 0, 4);
        EXPECT_NE(section_of("prog.hex")
                      .find("One instruction between 0000 and 0001, or "
                            "forwarding (tavrin-fwd), would have avoided it."),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperandUse, ExplainedHazard, testing::Range(0, HAZARD_CASE_COUNT),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(hazard_cases[info.param].use);
                         });

#if !FORWARDING

Word nop() { return 0; }
Word bne(int ra, int rb, int offset) { return encode_rri(OP_BNE, ra, rb, offset); }

TEST(Explain, AWrongValueReadCorrectlyNamesItsRootAndTheAdvice) {
    // r2 goes wrong at 1 (r1 read stale); two nops later the add reads r2 as
    // the register file holds it.
    const Explanation &e = explain_words(
        {addi(1, 0, 5), addi(2, 1, 1), nop(), nop(), encode_rrr(OP_ADD, 3, 2, 0), HALT_WORD});
    ASSERT_EQ(e.entry_count, 2);
    const Entry &add = e.entries[1];
    EXPECT_EQ(add.kind, ENTRY_OPERANDS);
    EXPECT_EQ(add.pc, 4);
    const OperandFault &o = fault_of(e, add).operands[0];
    EXPECT_TRUE(o.wrong && !o.hazard && o.value_wrong);
    EXPECT_EQ(o.reg, 2);
    EXPECT_EQ(o.read, 0x1112);
    EXPECT_EQ(o.wanted, 6);
    ASSERT_EQ(roots_total(o.roots), 1);
    EXPECT_EQ(root_of(e, o.roots).pc, 1);
    EXPECT_EQ(root_of(e, o.roots).row, 4);
    std::string section = section_of("prog.hex");
    EXPECT_NE(section.find("This goes back to the read-after-write hazard in cycle 4, where the "
                           "instruction at 0001 (addi) read r1 before the instruction at 0000 "
                           "(addi) had written it back. One instruction between 0000 and 0001"),
              std::string::npos);
}

TEST(Explain, AStoreWithAStaleBaseIsTheRootOfAWrongLoadThoughItsCellIsWhite) {
    // The sw at 1 reads its base r1 stale (1111, out of range) and stores
    // nothing; the reference stores r2 at 8, where the lw at 4 then looks.
    const Explanation &e =
        explain_words({addi(1, 0, 8), encode_rri(OP_SW, 2, 1, 0), nop(), nop(),
                       encode_rri(OP_LW, 3, 0, 8), HALT_WORD, nop(), nop(), 0x0042});
    EXPECT_EQ(count_run(simulated()).mismatches, 1);
    ASSERT_EQ(e.entry_count, 1);
    const Entry &lw = e.entries[0];
    EXPECT_EQ(lw.kind, ENTRY_MEMORY);
    EXPECT_EQ(lw.pc, 4);
    EXPECT_EQ(fault_of(e, lw).address, 8);
    EXPECT_EQ(fault_of(e, lw).loaded, 0x0042);
    EXPECT_EQ(fault_of(e, lw).wanted, 0x2222);
    ASSERT_EQ(roots_total(fault_of(e, lw).memory_roots), 1);
    const Root &r = root_of(e, fault_of(e, lw).memory_roots);
    EXPECT_EQ(r.kind, ROOT_STALE_READ);
    EXPECT_EQ(r.pc, 1);
    EXPECT_EQ(r.reg, 1);
    EXPECT_EQ(r.operand, 0); // the base address
}

TEST(Explain, ABranchTakenOnAStaleValueOutrunsTheReferencesHalt) {
    // The bne at 2 reads r1 stale and loops back to 1 where the reference
    // falls through to its halt; the two cells after it compare with nothing.
    const Explanation &e = explain_words({nop(), addi(1, 0, 0), bne(1, 0, -2), HALT_WORD});
    ASSERT_EQ(e.entry_count, 2);
    const Entry &path = e.entries[0];
    EXPECT_EQ(path.kind, ENTRY_WRONG_PATH);
    EXPECT_EQ(path.pc, 2);
    EXPECT_EQ(path.branch_pc, 2);
    EXPECT_EQ(path.next_pc, 1);
    EXPECT_EQ(path.expected_next_pc, -1); // to its halt
    const Entry &ended = e.entries[1];
    EXPECT_EQ(ended.kind, ENTRY_ENDED);
    EXPECT_EQ(ended.pc, 1);
    EXPECT_EQ(ended.more, 1);
    EXPECT_EQ(path.more + ended.more + 2, count_run(simulated()).mismatches);
}

TEST(Explain, AWrongPathOutlastingTheReferenceIsOneEntryThenTheEnd) {
    // The bne at 2 is taken on r1 read stale, to a loop at 5; the reference
    // falls through to 3 and halts at 4.
    const Explanation &e = explain_words({nop(), addi(1, 0, 0), bne(1, 0, 2), addi(2, 0, 2),
                                          HALT_WORD, addi(3, 3, 1), bne(3, 0, -2)});
    ASSERT_EQ(e.entry_count, 2);
    const Entry &path = e.entries[0];
    EXPECT_EQ(path.kind, ENTRY_WRONG_PATH);
    EXPECT_EQ(path.pc, 2); // the bne's own red cell
    EXPECT_EQ(path.next_pc, 5);
    EXPECT_EQ(path.expected_next_pc, 3);
    EXPECT_EQ(path.more, 1);
    const Entry &ended = e.entries[1];
    EXPECT_EQ(ended.kind, ENTRY_ENDED);
    EXPECT_EQ(ended.path_row, path.row);
    EXPECT_EQ(ended.branch_pc, -1);
    EXPECT_EQ(path.more + ended.more + 2, count_run(simulated()).mismatches);
}

TEST(Explain, AJumpToAStaleTargetThatHaltsEarlyIsSaidThoughNothingIsRed) {
    // The jalr at 3 reads r1 stale: 4 (the halt) instead of 6.
    const Explanation &e =
        explain_words({addi(1, 0, 4), nop(), addi(1, 0, 6), encode_rri(OP_JALR, 2, 1, 0), HALT_WORD,
                       nop(), addi(3, 0, 1), HALT_WORD});
    EXPECT_EQ(e.entry_count, 0);
    const Entry &early = e.early_halt;
    ASSERT_NE(early.row, 0);
    EXPECT_TRUE(early.to_halt);
    EXPECT_EQ(early.branch_pc, 3);
    EXPECT_EQ(early.next_pc, 4);
    EXPECT_EQ(early.expected_next_pc, 6);
    expect_stale_r1(e, branch_fault_of(e, early).operands[0], 0, 3, 2, 6);
    std::string section = section_of("prog.hex");
    EXPECT_NE(section.find("No ok cell is red"), std::string::npos);
    EXPECT_NE(section.find("The halt word reached WB in cycle 10 (the stopping cycle, which "
                           "writes no row) after the pipeline had retired 4 of the 5 instructions"),
              std::string::npos);
}

#endif

// A store into the program: the pipeline fetches two instructions ahead of
// EX, so the two words behind a store are fetched before it writes them.
TEST(Explain, AStoreIntoTheWordsBehindItComesAfterTheFetch) {
    // The sw at 0 writes r1 (1111, add r4, r2, r1) over the addi at 2.
    const Explanation &e = explain_words({encode_rri(OP_SW, 1, 0, 2), 0, addi(3, 0, 1), HALT_WORD});
    ASSERT_EQ(e.entry_count, 1);
    const Entry &entry = e.entries[0];
    EXPECT_EQ(entry.kind, ENTRY_CODE);
    EXPECT_EQ(entry.pc, 2);
    EXPECT_EQ(fault_of(e, entry).word, addi(3, 0, 1));
    EXPECT_EQ(fault_of(e, entry).reference_word, 0x1111);
    ASSERT_EQ(roots_total(fault_of(e, entry).code_roots), 1);
    const Root &r = root_of(e, fault_of(e, entry).code_roots);
    EXPECT_EQ(r.kind, ROOT_EARLY_FETCH);
    EXPECT_EQ(r.pc, 0);
    EXPECT_EQ(r.address, 2);
    EXPECT_EQ(r.row, 3); // the sw in EX
}

#if !FORWARDING
TEST(Explain, AStoreOfAStaleValueIntoTheProgramIsTheRootOfAnotherInstruction) {
    // The sw at 1 stores r1 read stale (1111) at 4, where the reference
    // stores 5: at 4 the pipeline runs add r4, r2, r1, the reference add r0, r0, r5.
    const Explanation &e =
        explain_words({addi(1, 0, 5), encode_rri(OP_SW, 1, 0, 4), 0, 0, 0, HALT_WORD});
    ASSERT_EQ(e.entry_count, 2);
    const Entry &entry = e.entries[1];
    EXPECT_EQ(entry.kind, ENTRY_CODE);
    EXPECT_EQ(entry.pc, 4);
    ASSERT_EQ(roots_total(fault_of(e, entry).code_roots), 1);
    const Root &r = root_of(e, fault_of(e, entry).code_roots);
    EXPECT_EQ(r.kind, ROOT_STALE_READ);
    EXPECT_EQ(r.pc, 1);
    EXPECT_EQ(r.operand, 1); // the value to store
}
#endif

// What still goes wrong with forwarding: a value passed on where the model
// computes none. The pipeline passes on what its ok column showed last (the
// addi at 0, two ahead), the reference its previous result (the addi at 1).
struct LeftoverCase {
    const char *name;
    Word word;
    RootKind kind;
};
const LeftoverCase leftover_cases[] = {
    {"load_out_of_range", encode_rri(OP_LW, 1, 0, 60), ROOT_LEFTOVER_LOAD},
    {"no_opcode", 0x10000, ROOT_LEFTOVER_WORD},
};

TEST(Explain, ALeftoverValueInBothBuilds) {
    for (const LeftoverCase &c : leftover_cases) {
        const Explanation &e = explain_words({addi(2, 0, 7), addi(3, 0, 9), c.word, HALT_WORD});
        ASSERT_EQ(e.entry_count, 1) << c.name;
        const Entry &entry = e.entries[0];
        EXPECT_EQ(entry.kind, ENTRY_LEFTOVER);
        EXPECT_EQ(entry.pc, 2);
        const Root &r = root_of(e, fault_of(e, entry).roots);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.read, 7);
        EXPECT_EQ(r.wanted, 9);
    }
}

TEST(Explain, TheSectionEscapesTheFileNameAndEndsThePage) {
    run_words({addi(1, 0, 5), HALT_WORD});
    std::string section = section_of("a<b>&\"c\".hex");
    EXPECT_NE(section.find("<p>a&lt;b&gt;&amp;&quot;c&quot;.hex, with"), std::string::npos);
    EXPECT_EQ(section.rfind("<h3 id=\"explanation\">Explanation</h3>\n", 0), 0u);
    EXPECT_EQ(section.substr(section.size() - 17), "</table>\n</html>\n");
}

// Whether a fault names where it came from: every wrong operand, memory
// word and instruction word leads to a root the records account for.
bool traced(const Explanation &e, const Fault &f) {
    for (const OperandFault &o : f.operands) {
        if (o.wrong && !o.hazard && roots_total(o.roots) == 0) return false;
        if (o.wrong && o.hazard && o.hazard_root < 0) return false;
        if (o.wrong && o.value_wrong && roots_total(o.roots) == 0) return false;
    }
    if ((f.memory && roots_total(f.memory_roots) == 0) ||
        (f.code && roots_total(f.code_roots) == 0))
        return false;
    for (int id = next_root(f.roots, -1); id >= 0; id = next_root(f.roots, id))
        if (e.roots[id].kind == ROOT_UNKNOWN) return false;
    return true;
}

// Every red cell is stood for by exactly one entry, at its own row or among
// the `more` after a wrong path or the reference's end, and each entry names
// a cause the records account for.
TEST(Explain, OnGeneratedProgramsEveryRedCellHasOneEntry) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const Explanation &e = explain_words(random_program(seed, 6 + seed % 15));
        const PipelineRun &run = simulated().pipeline;
        int covered = 0, last_row = 0;
        for (int k = 0; k < e.entry_count; ++k) {
            const Entry &entry = e.entries[k];
            EXPECT_GT(entry.row, last_row) << "seed " << seed;
            EXPECT_GE(entry.last_row, entry.row);
            last_row = entry.last_row;
            covered += 1 + entry.more;
            EXPECT_NE(entry.kind, ENTRY_UNKNOWN) << "seed " << seed;
            EXPECT_TRUE(traced(e, fault_of(e, entry)) && traced(e, branch_fault_of(e, entry)))
                << "seed " << seed << " row " << entry.row;
            bool red = false;
            for (int n = 0; n < rows_of(run); ++n)
                red = red || (run.cycles[n].number == entry.row && run.cycles[n].retired.valid &&
                              !run.cycles[n].retired.matches);
            EXPECT_TRUE(red) << "seed " << seed << " row " << entry.row;
        }
        EXPECT_EQ(covered, count_run(simulated()).mismatches) << "seed " << seed;
        std::string section = section_of("prog.hex");
        EXPECT_EQ(count_of(section, "<p id=\"cycle-"), e.entry_count);
    }
}

} // namespace
