// "One instruction between X and Y" typed in, as a student would: on
// generated sources and on the examples, a nop line goes into the source
// after X's line, the source is assembled and run again, and the
// instruction that was at Y must then agree (its ok cell white, its access
// at the reference's address). No advice may fail that way.
#include "bench/xorshift.h"
#include "common/listing_reader.h"
#include "simulator/explain.h"
#include "simulator/nop_advice.h"
#include "simulator/run_analysis.h"
#include "simulator/simulation.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Built {
    bool ok = false;
    Listing listing;
    std::unique_ptr<Simulation> sim{new Simulation{}};
};

// Assembles `source` in-process and runs both models on it.
void build(const std::string &source, bool forwarding, Built &b) {
    if (!listing_of(source, b.listing) ||
        b.listing.words.size() > static_cast<std::size_t>(MEMORY_SIZE))
        return;
    b.ok = true;
    Simulation &sim = *b.sim;
    sim.forwarding = forwarding;
    reset_machine(sim.loaded);
    for (const ListingWord &w : b.listing.words)
        sim.loaded.memory[sim.loaded.length++] = w.word;
    run_models(sim);
}

// Which time (0: the first) the instruction in EX in row `row` ran, and its
// pc; -1 where it never retired.
int instance_in_row(const Simulation &sim, int row, int &pc) {
    const PipelineRun &run = sim.pipeline;
    int retired = 0;
    for (int n = 0; n + 1 < rows_of(run); ++n) {
        retired += run.cycles[n].retired.valid;
        if (run.cycles[n].number != row) continue;
        if (!run.cycles[n + 1].retired.valid) return -1;
        int entry = retired; // it retires in the next row
        pc = sim.reference.trace[entry].pc;
        int seen = 0;
        for (int k = 0; k < entry; ++k)
            seen += sim.reference.trace[k].pc == pc;
        return seen;
    }
    return -1;
}

// Whether instance `instance` of the instruction at `pc` agrees in `sim`.
bool instance_agrees(const Simulation &sim, int pc, int instance) {
    const PipelineRun &run = sim.pipeline;
    int retired = 0, seen = 0;
    for (int n = 1; n < rows_of(run); ++n) {
        const Retirement &r = run.cycles[n].retired;
        if (!r.valid) continue;
        int entry = retired++;
        if (entry >= sim.reference.count) return false;
        const TraceEntry &t = sim.reference.trace[entry];
        if (t.pc != pc || seen++ != instance) continue;
        const ExRecord &x = run.cycles[n - 1].ex_stage;
        return r.matches && x.head.pc == pc && (!x.mem_access || x.address == t.address);
    }
    return false;
}

void take(const Cause &c, void *context) {
    if (c.advice.between > 0) static_cast<std::vector<Advice> *>(context)->push_back(c.advice);
}

// Every piece of advice of `source`, typed in; returns how many there were.
int check_advice(const std::string &source, bool forwarding, const std::string &where) {
    Built b;
    build(source, forwarding, b);
    if (!b.ok) return 0;
    std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    analyse_run(*b.sim, true, *analysis, &b.listing);
    std::vector<Advice> advice;
    for_each_cause(*b.sim, analysis->explanation, take, &advice);
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const Advice &a : advice) {
        long line = b.listing.words[a.writer_pc].line;
        int last = a.writer_pc;
        while (last + 1 < static_cast<int>(b.listing.words.size()) &&
               b.listing.words[last + 1].line == line)
            last += 1;
        int pc = -1;
        int instance = instance_in_row(*b.sim, a.read_cycle, pc);
        EXPECT_EQ(pc, a.reader_pc) << where;
        if (pc != a.reader_pc) continue;
        // Both words of one line (a movi): the line written as the advice
        // says, its lui, the nop, its lli.
        bool one_line = b.listing.words[a.reader_pc].line == line;
        MoviParts parts;
        EXPECT_TRUE(!one_line || movi_parts(b.listing, line, parts)) << where;
        std::string changed;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            bool writer_line = static_cast<long>(n + 1) == line;
            if (writer_line && one_line)
                changed += parts.label + " " + parts.lui + "\n        nop\n" + parts.lli + "\n";
            else
                changed += lines[n] + (writer_line ? "\n        nop\n" : "\n");
        }
        Built after;
        build(changed, forwarding, after);
        EXPECT_TRUE(after.ok) << where;
        if (!after.ok) continue;
        int moved = a.reader_pc > (one_line ? a.writer_pc : last) ? a.reader_pc + 1 : a.reader_pc;
        EXPECT_TRUE(instance_agrees(*after.sim, moved, instance))
            << where << ": nop after line " << line << " for " << a.reader_pc;
    }
    return static_cast<int>(advice.size());
}

// A source of `count` random statements: every opcode, labels for bne and,
// through movi and jalr, for jumps; loads and stores in and out of range;
// some loop or run into the limit.
std::string random_source(unsigned seed, int count) {
    std::uint32_t state = seed * 2654435761u + 1;
    auto below = [&](int n) {
        return static_cast<int>(xorshift(state) % static_cast<unsigned>(n));
    };
    auto reg = [&]() { return "r" + std::to_string(below(8)); };
    std::string text;
    for (int k = 0; k < count; ++k) {
        std::string label = "L" + std::to_string(below(count + 1));
        text += "L" + std::to_string(k) + ":";
        switch (below(10)) {
        case 0: text += " add " + reg() + ", " + reg() + ", " + reg(); break;
        case 1: text += " nand " + reg() + ", " + reg() + ", " + reg(); break;
        case 2: text += " lui " + reg() + ", " + std::to_string(below(1024) << 6); break;
        case 3: text += " lw " + reg() + ", " + reg() + ", " + std::to_string(below(40) - 8); break;
        case 4: text += " sw " + reg() + ", " + reg() + ", " + std::to_string(below(40) - 8); break;
        case 5: text += " bne " + reg() + ", " + reg() + ", " + label; break;
        case 6: text += " movi r6, " + label + "\n jalr r7, r6"; break;
        default:
            text += " addi " + reg() + ", " + reg() + ", " + std::to_string(below(20) - 4);
            break;
        }
        text += "\n";
    }
    text += "L" + std::to_string(count) + ": halt\n .fill 5\n .fill 7\n";
    return text;
}

TEST(AdviceTypedIn, OnGeneratedSourcesEveryInstructionBetweenMendsItsReader) {
    int given = 0;
    for (unsigned seed = 1; seed <= 300; ++seed)
        for (bool forwarding : {false, true})
            given += check_advice(random_source(seed, 4 + seed % 12), forwarding,
                                  "seed " + std::to_string(seed));
    EXPECT_GT(given, 0);
}

TEST(AdviceTypedIn, OnTheExamplesEveryInstructionBetweenMendsItsReader) {
    for (const char *name :
         {"hazard", "countdown", "fibonacci", "array-sum", "multiply", "subroutine"}) {
        std::ifstream file(std::string(EXAMPLES_DIR) + "/" + name + ".asm");
        ASSERT_TRUE(file) << name;
        std::stringstream text;
        text << file.rdbuf();
        check_advice(text.str(), false, name);
    }
}

} // namespace
