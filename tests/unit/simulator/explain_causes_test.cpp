// The explanation's causes held against the model: every hazard against the
// stage records, every red cell that read a register in a write-back cycle
// against the hazards named, every advice against the model run with it.
#include "simulator/explain.h"
#include "simulator/explain_html.h"
#include "simulator/machine.h"
#include "simulator/nop_advice.h"
#include "simulator/run_analysis.h"
#include "simulator/run_messages.h"
#include "tests/unit/simulator/run_program.h"
#include "simulator/summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] Word nop() { return 0; }
Word add(int ra, int rb, int rc) { return encode_rrr(OP_ADD, ra, rb, rc); }
[[maybe_unused]] Word sw(int ra, int rb, int imm) { return encode_rri(OP_SW, ra, rb, imm); }
[[maybe_unused]] Word lw(int ra, int rb, int imm) { return encode_rri(OP_LW, ra, rb, imm); }

std::vector<Cause> causes_of(const Simulation &sim, const Explanation &e) {
    std::vector<Cause> causes;
    for_each_cause(
        sim, e,
        [](const Cause &c, void *context) { static_cast<std::vector<Cause> *>(context)->push_back(c); },
        &causes);
    return causes;
}

std::string last_report;
const std::string &simulated_report() { return last_report; }

std::unique_ptr<RunAnalysis> last_analysis(new RunAnalysis);

const Explanation &explain_words(const std::vector<Word> &words) {
    last_report = run_words(words).report;
    analyse_run(simulated(), true, *last_analysis, simulated_listing());
    return last_analysis->explanation;
}

// The index of the cycle whose row is `row`, or -1.
int cycle_at(const PipelineRun &run, int row) {
    for (int n = 0; n < rows_of(run); ++n)
        if (run.cycles[n].number == row) return n;
    return -1;
}

// Which instruction (trace index) retires in row `row`; -1: none.
int retired_index_at(const PipelineRun &run, int row) {
    int index = 0;
    for (int n = 0; n < rows_of(run); ++n) {
        const CycleRecord &c = run.cycles[n];
        if (c.number == row) return c.retired.valid ? index : -1;
        index += c.retired.valid;
    }
    return -1;
}

// Whether trace entry `index` agrees in `run`; past the reference's end,
// whether the run halted right after the reference's last instruction.
bool agrees_in(const PipelineRun &run, const ReferenceRun &reference, int index) {
    int k = 0;
    for (int n = 0; n < rows_of(run); ++n) {
        const Retirement &x = run.cycles[n].retired;
        if (!x.valid) continue;
        if (k == index && index < reference.count) return x.matches;
        k += 1;
    }
    return index >= reference.count && run.halted && k == reference.count;
}

// The pipeline run again from the program as loaded, with or without forwarding.
const PipelineRun &run_again(const Simulation &sim, bool forwarding) {
    static std::unique_ptr<PipelineRun> run(new PipelineRun);
    static std::unique_ptr<Machine> machine(new Machine);
    *machine = sim.loaded;
    run_pipeline(*machine, sim.reference, forwarding, *run);
    return *run;
}

// Every hazard was one: the reader at its pc in EX in read_cycle read the
// register that the writer at writer_pc, in WB, wrote, and nothing
// forwarded it.
void expect_hazards_in_the_records(const Simulation &sim, const std::vector<Cause> &causes,
                                   const std::string &where) {
    const PipelineRun &run = sim.pipeline;
    for (const Cause &c : causes) {
        if (c.kind != CAUSE_HAZARD) continue;
        int n = cycle_at(run, c.read_cycle);
        ASSERT_GE(n, 0) << where << " read_cycle " << c.read_cycle;
        const CycleRecord &x = run.cycles[n];
        EXPECT_EQ(x.ex_stage.head.pc, c.pc) << where;
        EXPECT_EQ(x.wb_stage.head.pc, c.writer_pc) << where;
        EXPECT_EQ(x.wb_stage.head.rd, c.reg) << where;
        EXPECT_GT(c.reg, 0) << where;
        bool first = x.operands.rs1 == c.reg && !x.operands.forwarded_a;
        bool second = x.operands.rs2 == c.reg && !x.operands.forwarded_b;
        EXPECT_TRUE(first || second) << where;
    }
}

// Every red cell before the pipeline left the reference's path whose
// instruction, in EX, read a register the instruction in WB wrote, has a
// hazard of its own.
void expect_every_hazard_named(const Simulation &sim, const Explanation &e,
                               const std::vector<Cause> &causes, const std::string &where) {
    const PipelineRun &run = sim.pipeline;
    for (int n = 1; n < rows_of(run); ++n) {
        const CycleRecord &c = run.cycles[n];
        if (!c.retired.valid || c.retired.matches) continue;
        if (e.path_row != 0 && c.number >= e.path_row) break;
        const CycleRecord &ex = run.cycles[n - 1];
        int op = field_op(ex.ex_stage.head.word);
        for (int k = 0; k < 2; ++k) {
            int reg = k == 0 ? ex.operands.rs1 : ex.operands.rs2;
            bool forwarded = k == 0 ? ex.operands.forwarded_a : ex.operands.forwarded_b;
            if (operand_role(op, k) == nullptr || reg == 0 || reg != ex.wb_stage.head.rd ||
                forwarded)
                continue;
            // Harmless only where the old value read is the one written back.
            Word read = k == 0 ? ex.operands.a : ex.operands.b;
            bool may_be_harmless = read == ex.wb_stage.value;
            bool named = false;
            for (const Cause &cause : causes)
                named = named || ((cause.kind == CAUSE_HAZARD ||
                                   (cause.kind == CAUSE_HARMLESS && may_be_harmless)) &&
                                  cause.cycle == c.number && cause.reg == reg &&
                                  cause.read_cycle == ex.number);
            EXPECT_TRUE(named) << where << " red cell " << c.number << " r" << reg;
        }
    }
}

// The run of the last program's source with a nop line typed in after the
// line of the word at `writer_pc`, assembled and run on both models.
const Simulation &run_with_nop_typed_in(int writer_pc) {
    static std::unique_ptr<Simulation> again(new Simulation);
    const Listing *listing = simulated_listing();
    std::string source = source_with_nop(*listing, writer_pc);
    Listing rebuilt;
    EXPECT_TRUE(listing_of(source, rebuilt)) << source;
    reset_machine(again->loaded);
    for (const ListingWord &w : rebuilt.words)
        again->loaded.memory[again->loaded.length++] = w.word;
    again->forwarding = simulated().forwarding;
    run_models(*again);
    return *again;
}

// Whether trace entry `index` of `sim` (the instruction at its pc, met as
// often before) agrees in `again`, where every word after `writer_pc` is one
// on: its ok cell white, its access to the reference's address. Past the
// reference's end, whether `again` ended as its reference.
bool agrees_with_nop(const Simulation &sim, const Simulation &again, int writer_pc, int index) {
    const ReferenceRun &reference = again.reference;
    int retired = 0;
    for (int n = 0; n < rows_of(again.pipeline); ++n)
        retired += again.pipeline.cycles[n].retired.valid;
    if (index < 0 || index >= sim.reference.count)
        return again.pipeline.halted && reference.halted && retired == reference.count;
    int pc = sim.reference.trace[index].pc, met = 0;
    for (int j = 0; j <= index; ++j)
        met += sim.reference.trace[j].pc == pc;
    int moved = pc > writer_pc ? pc + 1 : pc, entry = -1;
    for (int j = 0; j < reference.count && entry < 0; ++j)
        if (reference.trace[j].pc == moved && --met == 0) entry = j;
    if (entry < 0 || !agrees_in(again.pipeline, reference, entry)) return false;
    FinalStateDifferences differences;
    compare_final_state(again, differences);
    for (int k = 0; k < differences.access_count; ++k)
        if (differences.accesses[k].entry == entry) return false;
    return true;
}

// Every advice, applied as the student would, makes its cell agree: the nop
// typed into the source after the writer's line, the forwarding build.
void expect_advice_holds(const Simulation &sim, const std::vector<Cause> &causes,
                         const std::string &where) {
    const PipelineRun &run = sim.pipeline;
    for (const Cause &c : causes) {
        int index = c.cycle > 0 ? retired_index_at(run, c.cycle) : sim.reference.count;
        if (c.advice.between > 0) {
            EXPECT_EQ(c.advice.between, 1) << where;
            ASSERT_NE(simulated_listing(), nullptr) << where;
            // The advice names the writer and reader of the read it mends.
            int read = cycle_at(run, c.advice.read_cycle);
            ASSERT_GE(read, 0) << where;
            EXPECT_EQ(run.cycles[read].ex_stage.head.pc, c.advice.reader_pc) << where;
            EXPECT_EQ(run.cycles[read].wb_stage.head.pc, c.advice.writer_pc) << where;
            if (c.kind == CAUSE_HAZARD) {
                EXPECT_EQ(c.advice.read_cycle, c.read_cycle) << where;
            }
            const Simulation &again = run_with_nop_typed_in(c.advice.writer_pc);
            EXPECT_TRUE(agrees_with_nop(sim, again, c.advice.writer_pc, index))
                << where << " cell " << c.cycle;
        }
        if (c.advice.forwarding) {
            EXPECT_FALSE(sim.forwarding);
            EXPECT_TRUE(agrees_in(run_again(sim, true), sim.reference, index))
                << where << " cell " << c.cycle;
        }
    }
}

#if !FORWARDING

// The chain of the issue: each add reads, in EX, the register the add ahead
// of it writes in WB. The stale value 2222 equals the wrong value being
// written (1111 + 1111), which must not hide the hazard in cycle 5.
const std::vector<Word> chain = {addi(1, 0, 1), add(2, 1, 1), add(3, 2, 2),
                                 add(4, 3, 3),  sw(4, 0, 20), HALT_WORD};

TEST(Causes, TheChainHasAHazardInEveryCycleWhateverTheValues) {
    const Explanation &e = explain_words(chain);
    std::vector<Cause> causes = causes_of(simulated(), e);
    int hazards[5] = {};
    for (const Cause &c : causes) {
        if (c.kind != CAUSE_HAZARD) continue;
        ASSERT_GE(c.pc, 1);
        ASSERT_LE(c.pc, 4);
        hazards[c.pc] += 1;
        EXPECT_EQ(c.writer_pc, c.pc - 1);
        EXPECT_EQ(c.read_cycle, 3 + c.pc); // 4, 5, 6, 7
        EXPECT_EQ(c.reg, c.pc); // add r2 reads r1 ... sw r4 reads r4
        // Only the first is mended by one instruction between: the later
        // writers write wrong values too.
        EXPECT_EQ(c.advice.between, c.pc == 1 ? 1 : 0) << c.pc;
        EXPECT_TRUE(c.advice.forwarding || c.pc > 1);
    }
    for (int pc = 1; pc <= 4; ++pc)
        EXPECT_EQ(hazards[pc], 1) << pc;
    expect_hazards_in_the_records(simulated(), causes, "chain");
    expect_every_hazard_named(simulated(), e, causes, "chain");
    expect_advice_holds(simulated(), causes, "chain");
    // The cell at 0002 has two causes: the hazard and the wrong value written.
    int at_two = 0;
    for (const Cause &c : causes)
        at_two += c.pc == 2 && c.cycle > 0;
    EXPECT_EQ(at_two, 2);
    std::string section = explanation_written("chain.hex");
    EXPECT_EQ(section.find("in cycle 5 as the register file held it"), std::string::npos);
    EXPECT_NE(section.find("It read r2, both its operands, in EX in cycle 5 while the instruction "
                           "at 0001 (add), which writes r2, was in WB"),
              std::string::npos);
    EXPECT_EQ(count_of(section, "One instruction between"), 1);
    EXPECT_NE(section.find("One instruction between 0000 and 0001, or forwarding (tavrin-fwd), "
                           "would have avoided it.\n<p id=\"cycle-6\">"),
              std::string::npos);
}

TEST(Causes, TheAdviceOfTheChainHoldsInTheProgramItself) {
    // One nop after the addi at 0: the add now at 2 reads r1 right.
    const Explanation &e = explain_words(chain);
    std::vector<Cause> causes = causes_of(simulated(), e);
    ASSERT_FALSE(causes.empty());
    ASSERT_EQ(causes[0].advice.between, 1);
    explain_words({addi(1, 0, 1), nop(), add(2, 1, 1), add(3, 2, 2), add(4, 3, 3), sw(4, 0, 20),
                   HALT_WORD});
    const PipelineRun &run = simulated().pipeline;
    for (int n = 0; n < rows_of(run); ++n)
        if (run.cycles[n].retired.valid && run.cycles[n].wb_stage.head.pc == 2) {
            EXPECT_TRUE(run.cycles[n].retired.matches);
        }
}

TEST(Causes, ALoadUseHazardIsNamedWhateverTheValues) {
    // lw r1 from word 6 (0004), then add r2, r1, r1 reads r1 while the lw
    // is in WB: the reset value 1111.
    const Explanation &e =
        explain_words({lw(1, 0, 6), add(2, 1, 1), sw(2, 0, 7), HALT_WORD, 0, 0, 0x0004, 0});
    std::vector<Cause> causes = causes_of(simulated(), e);
    bool hazard = false;
    for (const Cause &c : causes)
        if (c.kind == CAUSE_HAZARD && c.pc == 1) {
            hazard = true;
            EXPECT_EQ(c.reg, 1);
            EXPECT_EQ(c.writer_pc, 0);
            EXPECT_EQ(c.advice.between, 1);
            EXPECT_TRUE(c.advice.forwarding);
        }
    EXPECT_TRUE(hazard);
    expect_hazards_in_the_records(simulated(), causes, "load-use");
    expect_every_hazard_named(simulated(), e, causes, "load-use");
    expect_advice_holds(simulated(), causes, "load-use");
}

TEST(Causes, AStaleBaseStoreIsNamedInTheFinalState) {
    // 3: sw r2, r1, 0 reads r1 while the addi at 2 writes it: word 5, not 6.
    const Explanation &e = explain_words(
        {addi(1, 0, 5), nop(), addi(1, 1, 1), sw(2, 1, 0), HALT_WORD, 0, 0});
    EXPECT_EQ(e.entry_count, 0);
    ASSERT_EQ(last_analysis->differences.memory_count, 2);
    std::vector<Cause> causes = causes_of(simulated(), e);
    int named = 0;
    for (const Cause &c : causes) {
        EXPECT_EQ(c.kind, CAUSE_STATE_DIFFERS);
        EXPECT_EQ(c.pc, 3);
        EXPECT_EQ(c.reg, 1);
        EXPECT_EQ(c.writer_pc, 2);
        named += 1;
    }
    EXPECT_EQ(named, 2);
    std::string section = explanation_written("prog.hex");
    EXPECT_EQ(section.find("every instruction the pipeline retired agrees"), std::string::npos);
    EXPECT_NE(section.find("the store at 0003 (sw), in EX in cycle 6, wrote word 5 instead of "
                           "word 6 because its base register r1 was read stale"),
              std::string::npos);
}

#endif

TEST(Causes, OnGeneratedProgramsTheyHoldAgainstTheModel) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const Explanation &e = explain_words(random_program(seed, 6 + seed % 15));
        std::vector<Cause> causes = causes_of(simulated(), e);
        std::string where = "seed " + std::to_string(seed);
        expect_hazards_in_the_records(simulated(), causes, where);
        expect_every_hazard_named(simulated(), e, causes, where);
        expect_advice_holds(simulated(), causes, where);
        for (const Cause &c : causes) {
            EXPECT_LE(c.summarised, CYCLE_LIMIT) << where;
            EXPECT_GE(c.summarised, 0) << where;
        }
    }
}

// The examples, as a student types advice into them: with their labels, a
// nop moves every later word, the data and what the labels name with it.
TEST(Causes, OnTheExamplesEveryAdviceHoldsWithTheNopTypedIn) {
    int advised = 0;
    for (const char *name :
         {"array-sum", "countdown", "cpu-run", "fibonacci", "hazard", "multiply", "subroutine"}) {
        std::string path = std::string(EXAMPLES_DIR) + "/" + name + ".asm";
        std::FILE *in = std::fopen(path.c_str(), "r");
        ASSERT_NE(in, nullptr) << path;
        std::string source;
        for (int c; (c = std::fgetc(in)) != EOF;)
            source += static_cast<char>(c);
        std::fclose(in);
        run_source(source);
        ASSERT_NE(simulated_listing(), nullptr) << name;
        analyse_run(simulated(), true, *last_analysis, simulated_listing());
        std::vector<Cause> causes = causes_of(simulated(), last_analysis->explanation);
        expect_advice_holds(simulated(), causes, name);
        for (const Cause &c : causes)
            advised += c.advice.between;
    }
    // hazard.asm, without forwarding, has advice to check.
    if (!FORWARDING) {
        EXPECT_GT(advised, 0);
    }
}

TEST(Causes, TheEndlessLoopCountsStayWithinTheRun) {
    // loop: add r1, r2, r1 / add r2, r1, r2 / jalr r0, r0: every add reads
    // stale, and each wrong value goes back to all the hazards before it.
    run_words({add(1, 2, 1), add(2, 1, 2), encode_rri(OP_JALR, 0, 0, 0)});
    std::string section = explanation_written("loop.hex");
    const std::regex count("(\\d+) more|and (\\d+) after it|The (\\d+) red cells");
    int seen = 0;
    for (std::sregex_iterator m(section.begin(), section.end(), count), end; m != end; ++m) {
        for (int g = 1; g <= 3; ++g)
            if ((*m)[g].matched) {
                EXPECT_LE(std::stoi((*m)[g].str()), CYCLE_LIMIT) << (*m)[0].str();
                seen += 1;
            }
    }
    if (!FORWARDING) {
        EXPECT_GT(seen, 0);
    }
}

} // namespace

namespace {

// Each kind of access outside the loaded words, in both runs: its own entry
// (or its red cell's), and one object in the summary's out_of_range_accesses.
TEST(Causes, EveryAccessOutOfRangeIsExplainedInBothRuns) {
    // sw r1 to word 20, lw r2 from word 21, lw r3 from address -1; four words loaded.
    const Explanation &e =
        explain_words({sw(1, 0, 20), lw(2, 0, 21), lw(3, 0, -1), HALT_WORD});
    const Simulation &sim = simulated();
    std::string section = explanation_written("prog.hex");
    std::string json = summary_written("prog.hex");
    const char *const runs[] = {"reference", "pipeline"};
    const char *const kinds[] = {"store at 0000 (sw)", "load at 0001 (lw)", "load at 0002 (lw)"};
    for (const char *run : runs)
        for (const char *kind : kinds) {
            std::string said = std::string("in the ") + run + " run, the " + kind;
            bool own = section.find(said) != std::string::npos;
            // A load whose own cell is red says it in that cell's entry.
            bool in_cell = std::string(run) == "pipeline" &&
                           section.find("lies outside the loaded words (the program loads 4 "
                                        "words: valid addresses are 0 to 3)") != std::string::npos;
            EXPECT_TRUE(own || in_cell) << said;
        }
    EXPECT_NE(section.find("addressed mem[0x14] (address 20), but the program loads 4 words: "
                           "valid addresses are 0 to 3. The store was skipped"),
              std::string::npos);
    EXPECT_NE(section.find("mem[0xffffffff] (address -1)"), std::string::npos);
    EXPECT_NE(section.find(".fill or .space after the code"), std::string::npos);
    EXPECT_EQ(e.access_count, 6);
    EXPECT_EQ(count_of(json, "{\"run\": "), range_messages(sim.reference) +
                                                range_messages(sim.pipeline));
    EXPECT_NE(json.find("{\"run\": \"reference\", \"pc\": 0, \"cycle\": null, \"address\": 20, "
                        "\"access\": \"store\"}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"run\": \"pipeline\", \"pc\": 2, \"cycle\": "), std::string::npos);
    EXPECT_NE(json.find("\"address\": -1, \"access\": \"load\"}"), std::string::npos);
    EXPECT_NE(json.find("\"loaded_words\": 4,"), std::string::npos);
}

// A store that writes the halt word into a word IF has fetched already: the
// reference halts there, the pipeline runs the word it fetched.
TEST(Causes, AStoreThatWritesTheHaltWordIsNamed) {
    // 2: sw r1, r0, 4 writes e071 (loaded from word 6) over the addi at 4.
    const Explanation &e = explain_words({lw(1, 0, 6), nop(), sw(1, 0, 4), addi(2, 0, 1),
                                          addi(3, 0, 2), HALT_WORD, HALT_WORD});
    ASSERT_GE(e.entry_count, 1);
    const Entry &ended = e.entries[0];
    ASSERT_EQ(ended.kind, ENTRY_ENDED);
    EXPECT_EQ(ended.halt_store_pc, 2);
    EXPECT_EQ(ended.halt_address, 4);
    // Its memory row, as the diagram numbers it.
    std::string diagram = pipeline_part(simulated_report());
    EXPECT_NE(diagram.find("<tr align=center><td>" + std::to_string(ended.halt_store_row) +
                           "<td colspan=5 align=center>mem[0x4] = e071"),
              std::string::npos);
    std::string section = explanation_written("prog.hex");
    EXPECT_NE(section.find("A store wrote the halt word into word 4 after IF had fetched it, and "
                           "the reference halted there: the store at 0002 (sw)"),
              std::string::npos);
    std::vector<Cause> causes = causes_of(simulated(), e);
    ASSERT_FALSE(causes.empty());
    EXPECT_EQ(causes[0].kind, CAUSE_INSTRUCTION_CHANGED);
    EXPECT_EQ(causes[0].writer_pc, 2);
    EXPECT_EQ(causes[0].address, 4);
}

} // namespace
