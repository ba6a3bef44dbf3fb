// The simulation's entry point: the records, the analysis and the text it
// hands back are those the writers would make of the same run, each made
// only when asked for, and each trouble ends the run with the message the
// program gives.
#include "common/line_reader.h"
#include "simulator/run_messages.h"
#include "simulator/run_simulation.h"
#include "simulator/verdict.h"
#include "tests/unit/common/scratch_files.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A hazard on r1 (forwarded with forwarding), a load out of range, a halt.
const char SOURCE[] = "        addi r1, r0, 5\n"
                      "        addi r2, r1, 1\n"
                      "        lw   r3, r0, -1\n"
                      "        halt\n";

// One source in the two forms a run can take: the machine-code text to load and the listing to
// hold against it.
struct Assembled {
    std::string code, listing;
};

Assembled assembled(const char *source) {
    AssemblyResult result = assembled_with_listing(source);
    return Assembled{hex_text(result.words), result.listing};
}

// Both arguments are copies: fmemopen wants a writable buffer, and the stream, name and forwarding
// are filled in here, replacing whatever the caller set. The stream is open only for the duration
// of run_simulation.
SimulationResult simulated_text(std::string text, SimulationOptions options) {
    std::FILE *input = fmemopen(&text[0], text.size(), "r");
    options.machine_code = input;
    options.hex_name = "prog.hex";
    options.forwarding = FORWARDING != 0;
    SimulationResult result = run_simulation(options);
    std::fclose(input);
    return result;
}

// The same machine code runs twice, once through run_simulation and once through report_program by
// way of run_text, and the messages must be equal. Analysis and verdict are compared with values
// computed afresh from the returned simulation.
TEST(RunSimulation, HandsBackWhatTheWritersWouldMakeOfTheRun) {
    Assembled program = assembled(SOURCE);
    SimulationOptions options;
    options.explain = options.messages = options.verdict = true;
    SimulationResult result = simulated_text(program.code, options);
    ASSERT_EQ(result.status, SIMULATION_RAN);
    EXPECT_EQ(result.trouble, "");
    EXPECT_EQ(result.listing, nullptr);
    const Simulation &sim = *result.sim;
    EXPECT_TRUE(sim.reference.halted);
    // The messages, as report_program writes them of the same file.
    Outcome written = run_text(program.code);
    // The load from address -1 guarantees a message; without this check, two empty texts would
    // also pass as equal.
    EXPECT_NE(written.messages.find("out of range"), std::string::npos);
    EXPECT_EQ(result.messages, written.messages);
    EXPECT_EQ(result.messages, run_messages_text("prog.hex", sim));
    EXPECT_TRUE(result.analysis->explained);
    EXPECT_EQ(result.analysis->counts.last_row, count_run(sim).last_row);
    EXPECT_EQ(result.verdict, verdict_of(sim, *result.analysis));
    EXPECT_NE(result.verdict, "");
}

// With default options the analysis is still made, since its row counts are wanted in any case,
// but it carries no explanation, and the messages and verdict stay empty.
TEST(RunSimulation, MakesOnlyWhatIsAskedFor) {
    SimulationResult result = simulated_text(assembled(SOURCE).code, SimulationOptions{});
    ASSERT_EQ(result.status, SIMULATION_RAN);
    EXPECT_FALSE(result.analysis->explained);
    EXPECT_EQ(result.messages, "");
    EXPECT_EQ(result.verdict, "");
}

// Crosses the program's own listing and another program's with both settings of
// foreign_listing_fails. The setting matters only for the foreign one: it either ends the run with
// a message or is set aside, and the run goes on as if unlisted.
TEST(RunSimulation, HoldsTheListingAgainstTheWordsLoaded) {
    Scratch folder;
    Assembled program = assembled(SOURCE), other = assembled("        addi r1, r0, 7\n");
    // The options take a listing by file name, so both texts have to be on disk first.
    put(folder / "prog.lst", program.listing);
    put(folder / "other.lst", other.listing);
    const std::string own = folder / "prog.lst", foreign = folder / "other.lst";
    struct Case {
        // A reference, so the two path strings must outlive the table; their c_str() is handed to
        // the options below.
        const std::string &listing;
        bool foreign_fails;
        SimulationStatus status;
        bool listed;
    } cases[] = {{own, true, SIMULATION_RAN, true},
                 {own, false, SIMULATION_RAN, true},
                 {foreign, true, SIMULATION_FOREIGN_LISTING, false},
                 {foreign, false, SIMULATION_RAN, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listing + (c.foreign_fails ? ", fails" : ", set aside"));
        SimulationOptions options;
        options.listing_name = c.listing.c_str();
        options.foreign_listing_fails = c.foreign_fails;
        options.explain = true;
        SimulationResult result = simulated_text(program.code, options);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.listing != nullptr, c.listed);
        // A refused listing ends the run before there is an analysis, while one set aside still
        // gives a full result.
        EXPECT_EQ(result.analysis != nullptr, c.status == SIMULATION_RAN);
        // rfind with position 0 tests for a prefix, so the rest of the message may vary.
        if (c.status == SIMULATION_FOREIGN_LISTING)
            EXPECT_EQ(result.trouble.rfind(foreign + ": does not belong to prog.hex", 0), 0u)
                << result.trouble;
        else
            EXPECT_EQ(result.trouble, "");
    }
    // The file itself is only read.
    EXPECT_EQ(contents(own), program.listing);
}

TEST(RunSimulation, ALineTooLongEndsTheRunWithTheMessage) {
    // A good line comes first, and the long one is all zeros, so it is the length and not the
    // value that ends the run. One character over LINE_LIMIT is enough.
    const std::string text = "0001\n" + std::string(LINE_LIMIT + 1, '0') + "\n";
    SimulationResult result = simulated_text(text, SimulationOptions{});
    EXPECT_EQ(result.status, SIMULATION_LINE_TOO_LONG);
    EXPECT_EQ(result.trouble.rfind("file: prog.hex: ", 0), 0u) << result.trouble;
    EXPECT_EQ(result.analysis, nullptr);
    // report_program says the same on its stream.
    EXPECT_EQ(run_text(text).messages, result.trouble + "\n");
}

} // namespace
