// The verdict against the model's records: "agrees" only when the analysis
// says so, and the hazard it names as the cause is a read in EX of a register
// that WB wrote in that very cycle.
#include "simulator/ex_reads.h"
#include "simulator/run_analysis.h"
#include "simulator/verdict.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The cycle row numbered `row`, or null.
const CycleRecord *row_numbered(const PipelineRun &run, int row) {
    for (int n = 0; n < rows_of(run); ++n)
        if (run.cycles[n].number == row) return &run.cycles[n];
    return nullptr;
}

TEST(Verdict, OnGeneratedProgramsSaysWhatTheRecordsShow) {
    std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        run_words(random_program(seed, 6 + seed % 15));
        const Simulation &sim = simulated();
        analyse_run(sim, true, *analysis);
        std::string verdict = verdict_of(sim, *analysis);
        std::string where = "seed " + std::to_string(seed) + ": " + verdict;
        EXPECT_EQ(
            verdict.rfind(analysis->agrees ? "The pipeline agrees" : "The pipeline differs", 0), 0u)
            << where;
        EXPECT_EQ(verdict.find("never halts") != std::string::npos, !sim.reference.halted) << where;
        int reg = 0, row = 0;
        auto at = verdict.find("cause: a read-after-write hazard on r");
        if (at == std::string::npos) continue;
        ASSERT_EQ(std::sscanf(verdict.c_str() + at,
                              "cause: a read-after-write hazard on r%d in cycle %d", &reg, &row),
                  2)
            << where;
        const CycleRecord *c = row_numbered(sim.pipeline, row);
        ASSERT_NE(c, nullptr) << where;
        ExReads reads = ex_reads(*c);
        bool stale = false;
        for (int k = 0; k < reads.count; ++k)
            stale = stale || (reads.reads[k].reg == reg && reads.reads[k].hazard);
        EXPECT_TRUE(stale) << where;
    }
}

} // namespace

namespace {

// "Rows lost to squashes" as the diagram shows them: every row past the
// first three (which the pipeline fills) whose WB is empty.
TEST(Figures, OnGeneratedProgramsRowsLostToSquashesAreTheEmptyWriteBacks) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        run_words(random_program(seed, 6 + seed % 15));
        const PipelineRun &run = simulated().pipeline;
        int empty = 0;
        for (int n = 3; n < rows_of(run); ++n)
            empty += !run.cycles[n].wb_stage.head.valid;
        EXPECT_EQ(count_run(simulated()).squashed, empty) << "seed " << seed;
    }
}

} // namespace

namespace {

// A value passed on where the model computes none is named with the cell
// that shows it: the ok cell of the cycle before, or that cycle's empty WB.
TEST(LeftOver, OnGeneratedProgramsTheValueNamedIsTheCellsValue) {
    std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    int checked = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        run_words(random_program(seed, 6 + seed % 15));
        const Simulation &sim = simulated();
        analyse_run(sim, true, *analysis);
        const Explanation &e = analysis->explanation;
        for (int k = 0; k < e.root_count; ++k) {
            const Root &r = e.roots[k];
            if (r.kind != ROOT_LEFTOVER_LOAD && r.kind != ROOT_LEFTOVER_WORD) continue;
            if (r.shown_row == 0) continue;
            const CycleRecord *c = row_numbered(sim.pipeline, r.shown_row);
            ASSERT_NE(c, nullptr);
            Word shown = r.shown_in_ok ? c->retired.value : c->wb_stage.value;
            EXPECT_EQ(shown, r.read) << "seed " << seed << " row " << r.shown_row;
            EXPECT_EQ(r.shown_in_ok, c->retired.valid) << "seed " << seed;
            checked += 1;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
