// One run of the simulation, in-process: the machine code in, the run's
// records, their analysis and what the run says on standard error out, as
// values. The command line (driver.h) and the grader both call it, then the
// writers (report.h, explain_html.h, summary.h, cycles_json.h, vcd_writer.h),
// which read the result and work nothing out again. It writes nothing and
// keeps nothing between runs.
#ifndef SIMULATOR_RUN_SIMULATION_H
#define SIMULATOR_RUN_SIMULATION_H

#include "common/listing_reader.h"
#include "simulator/run_analysis.h"
#include "simulator/simulation.h"

#include <cstdio>
#include <memory>
#include <string>

struct SimulationOptions {
    // The machine code, read once from where it stands (it may be a pipe).
    // Left open.
    std::FILE *machine_code = nullptr;
    const char *hex_name = ""; // as messages name it
    bool forwarding = false;   // tavrin-fwd's build: forwarding from WB into EX
    // The assembler's listing of the machine code, held against the words
    // loaded (source_lines.h); null: none. With `foreign_listing_fails`, one
    // that does not belong ends the run; without, it is set aside and the run
    // goes on without source lines.
    const char *listing_name = nullptr;
    bool foreign_listing_fails = true;
    // Read a file of more words than memory to its end, its words past
    // memory counted (a listing is held against them).
    bool read_whole = false;
    bool explain = false;  // build the explanation too (run_analysis.h)
    bool messages = false; // make `messages`
    bool verdict = false;  // make `verdict`; needs `explain`
};

enum SimulationStatus {
    SIMULATION_RAN,
    SIMULATION_UNREADABLE,      // a read of the machine code failed
    SIMULATION_LINE_TOO_LONG,   // a line of it is longer than a line may be (line_reader.h)
    SIMULATION_FOREIGN_LISTING, // the listing cannot be read or does not belong
};

struct SimulationResult {
    SimulationStatus status = SIMULATION_UNREADABLE;
    // Unless the run ran, what is wrong, as the message says it, without its
    // line feed: "file: p.hex: line 3 is longer than ..." (unreadable: on
    // standard output; too long: on standard error), or, for the listing,
    // what follows the program's name: "p.lst: does not belong to p.hex: ...".
    std::string trouble;
    // The records, on the heap (some hundred KiB each). `sim` holds the run
    // as far as it went; `listing` is null without one (or with one set
    // aside); `analysis` is whole only when the run ran.
    std::unique_ptr<Simulation> sim;
    std::unique_ptr<Listing> listing;
    std::unique_ptr<RunAnalysis> analysis;
    // With `messages`: what the run says on standard error (run_messages.h),
    // in the order it made it.
    std::string messages;
    // With `verdict`: the run in one line (verdict.h).
    std::string verdict;
};

SimulationResult run_simulation(const SimulationOptions &options);

// The report alone, for a test or a fuzz target that drives the model with
// streams: the run as run_simulation makes it, then its messages (or its
// trouble, and false, with nothing else written) on `messages` and the
// report on `out`; `sim` receives the run.
bool report_program(std::FILE *input, const char *hex_name, bool forwarding, std::FILE *out,
                    std::FILE *messages, Simulation &sim);

#endif
