/*
 * Runs a program and gathers what its callers want from the run. Both entry points go through
 * load_and_run, which turns a failed read or an overlong line into a trouble text and a status;
 * report_program then writes straight to streams, while run_simulation returns values. There the
 * steps build on each other: the simulation, the listing held against its loaded words, the
 * analysis, then the messages and the verdict.
 */
#include "simulator/run_simulation.h"

#include "simulator/report.h"
#include "simulator/run_messages.h"
#include "simulator/source_lines.h"
#include "simulator/verdict.h"

namespace {

// Loads the machine code, read once from where it stands, and runs it; the
// trouble, as SimulationResult holds it, when a read failed or a line of it
// is longer than a line may be.
SimulationStatus load_and_run(std::FILE *input, const char *hex_name, bool forwarding,
                              bool read_whole, Simulation &sim, std::string &trouble) {
    LineReader reader;
    line_reader_open(reader, input);
    simulate_program(reader, forwarding, sim, read_whole);
    // Checked after the simulation, which has already run on whatever was loaded; a read error
    // takes precedence over an overlong line.
    if (reader.error != 0) {
        trouble = std::string("file: ") + hex_name + " " + read_error_text(reader);
        return SIMULATION_UNREADABLE;
    }
    if (!reader.too_long) return SIMULATION_RAN;
    trouble = std::string("file: ") + hex_name + ": " + line_too_long_text(reader);
    return SIMULATION_LINE_TOO_LONG;
}

} // namespace

bool report_program(std::FILE *input, const char *hex_name, bool forwarding, std::FILE *out,
                    std::FILE *messages, Simulation &sim) {
    std::string trouble;
    if (load_and_run(input, hex_name, forwarding, false, sim, trouble) != SIMULATION_RAN) {
        std::fprintf(messages, "%s\n", trouble.c_str());
        return false;
    }
    write_messages(messages, hex_name, sim);
    write_report(out, sim);
    return true;
}

SimulationResult run_simulation(const SimulationOptions &options) {
    SimulationResult result;
    result.sim.reset(new Simulation);
    const Simulation &sim = *result.sim;
    result.status = load_and_run(options.machine_code, options.hex_name, options.forwarding,
                                 options.read_whole, *result.sim, result.trouble);
    // The listing and the analysis stay null on this path.
    if (result.status != SIMULATION_RAN) return result;
    if (options.listing_name != nullptr) {
        result.listing.reset(new Listing);
        // Words past memory are counted only when the file was read whole; otherwise the listing
        // is held against the loaded words alone.
        std::string problem =
            read_source_lines(options.listing_name, sim.loaded, options.hex_name, *result.listing,
                              options.read_whole ? &sim.beyond : nullptr);
        if (!problem.empty()) {
            // Null from here on, so that the analysis below takes no source lines from a rejected
            // listing.
            result.listing.reset();
            if (options.foreign_listing_fails) {
                result.status = SIMULATION_FOREIGN_LISTING;
                result.trouble = std::string(options.listing_name) + ": " + problem;
                return result;
            }
        }
    }
    result.analysis.reset(new RunAnalysis);
    analyse_run(sim, options.explain, *result.analysis, result.listing.get());
    if (options.messages) result.messages = run_messages_text(options.hex_name, sim);
    if (options.verdict) result.verdict = verdict_of(sim, *result.analysis);
    return result;
}
