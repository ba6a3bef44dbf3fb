#include "checker/driver.h"

#include "checker/check_run.h"
#include "checker/options.h"
#include "checker/report.h"
#include "common/output_file.h"
#include "common/same_file.h"
#include "converter/vcd_table.h"
#include "simulator/run_messages.h"
#include "simulator/simulation.h"
#include "simulator/source_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char PROGRAM[] = "tavrin-check";

int trouble(const char *name, const std::string &problem) {
    std::fprintf(stderr, "%s\n", check_trouble_line(std::string(name) + ": " + problem).c_str());
    return CHECK_TROUBLE;
}

// The outcome of a check that met trouble with the file `name`.
CheckOutcome in_trouble(CheckOutcome &outcome, const char *name, const std::string &problem) {
    outcome.status = CHECK_TROUBLE;
    outcome.trouble = std::string(name) + ": " + problem;
    return std::move(outcome);
}

// The verdict goes to standard output and the trouble to standard error:
// never onto an input (`>> run.tbl`). True, with the trouble said on standard
// error unless it is the input, when either would.
bool onto_input(const CheckOptions &options) {
    const char *const inputs[] = {options.hex_name, options.table_name, options.listing};
    StreamsOnInputs found = streams_on_inputs(inputs, 3);
    if (found.error_on_input) return true;
    if (found.output_input == nullptr) return false;
    trouble("standard output", std::string("is the input file ") + found.output_input);
    return true;
}

// A read that failed part way (a folder, a device error) ends the reading;
// the reader holds why. False, with the trouble in `outcome`, then.
bool finish_input(std::FILE *file, const char *name, const LineReader &reader,
                  CheckOutcome &outcome) {
    std::fclose(file);
    if (reader.error == 0) return true;
    outcome.status = CHECK_TROUBLE;
    outcome.trouble = std::string(name) + ": " + read_error_text(reader);
    return false;
}

std::string missing_columns(const Columns &columns) {
    std::string missing;
    const ColumnIndex cols[STAGE_COUNT] = {columns.if_col, columns.id_col, columns.ex_col};
    const char *const names[STAGE_COUNT] = {"IF", "ID", "EX"};
    int count = 0;
    for (int k = 0; k < STAGE_COUNT; ++k) {
        if (cols[k] >= 0) continue;
        missing += std::string(count++ > 0 ? ", " : "") + names[k];
    }
    return (count > 1 ? "no columns " : "no column ") + missing;
}

// The page goes to a new file beside the final one (output_file.h), left
// there for place_report: a failed check never leaves half a page.
int write_report_file(const CheckOptions &options, const CheckContext &check,
                      const ReportContext &report, OutputFile &out) {
    const char *name = options.report;
    if (is_same_file(options.hex_name, name) || is_same_file(options.table_name, name) ||
        (options.listing != nullptr && is_same_file(options.listing, name)))
        return trouble(name, "is an input file");
    bool written = begin_output(out, name);
    if (written) write_check_report(out.stream, check, report);
    if (written && close_output(out)) return 0;
    int saved = errno;
    std::string refusal = out.refusal;
    abandon_output(out);
    if (!refusal.empty()) return trouble(name, refusal);
    return trouble(name, std::string("cannot be written: ") + std::strerror(saved));
}

// The page takes its name once the verdict, the run's other output, is out
// too (a page that stands for a run that failed would look complete).
int place_report(OutputFile &out) {
    if (out.name == nullptr || place_outputs(&out, 1)) return 0;
    return trouble(out.name, std::string("cannot be written: ") + std::strerror(errno));
}

int check(const CheckOptions &options) {
    if (onto_input(options)) return CHECK_TROUBLE;
    CheckOutcome outcome = check_program(options);
    if (outcome.status == CHECK_TROUBLE) {
        std::fprintf(stderr, "%s\n", check_trouble_line(outcome.trouble).c_str());
        return CHECK_TROUBLE;
    }
    const CheckContext &context = outcome.run->context;
    OutputFile page; // the report, when asked for
    if (options.report != nullptr &&
        write_report_file(options, context, report_context(options, outcome), page) != 0)
        return CHECK_TROUBLE;
    write_verdict(stdout, context);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        abandon_output(page);
        return trouble("standard output", "cannot be written");
    }
    if (place_report(page) != 0) return CHECK_TROUBLE;
    return outcome.status;
}

} // namespace

CheckOutcome check_program(const CheckOptions &options) {
    CheckOutcome outcome;
    // The records of a whole run and of the check, some hundred KiB each:
    // kept off the stack, one a run.
    outcome.sim.reset(new Simulation);
    outcome.run.reset(new CheckRun);
    outcome.listing.reset(new Listing);
    Simulation &sim = *outcome.sim;
    CheckRun &run = *outcome.run;
    std::FILE *hex = std::fopen(options.hex_name, "r");
    if (hex == nullptr) return in_trouble(outcome, options.hex_name, std::strerror(errno));
    LineReader hex_reader;
    line_reader_open(hex_reader, hex);
    simulate_program(hex_reader, options.forwarding, sim, options.listing != nullptr);
    if (!finish_input(hex, options.hex_name, hex_reader, outcome)) return outcome;
    if (hex_reader.too_long)
        return in_trouble(outcome, options.hex_name, line_too_long_text(hex_reader));
    // What the model's memory cannot hold it cannot run: the check would be of another program.
    if (sim.overfull) {
        return in_trouble(outcome, options.hex_name,
                          "holds more than " + std::to_string(MEMORY_SIZE) +
                              " words, more than the model's memory");
    }
    if (options.listing != nullptr) {
        std::string problem = read_source_lines(options.listing, sim.loaded, options.hex_name,
                                                *outcome.listing, &sim.beyond);
        if (!problem.empty()) return in_trouble(outcome, options.listing, problem);
    }

    std::FILE *table = std::fopen(options.table_name, "r");
    if (table == nullptr) return in_trouble(outcome, options.table_name, std::strerror(errno));
    LineReader input;
    line_reader_open(input, table);
    // A dump is sampled on the grid the table would be.
    VcdOptions dump_options = options.dump;
    dump_options.start = options.start;
    dump_options.period = options.period;
    std::unique_ptr<VcdTable> dump(new VcdTable);
    bool is_dump = open_dump_as_table(input, *dump, dump_options);
    Columns columns;
    CheckRequest request{options.align_given, options.align, options.start, options.period};
    TableTrouble read = check_table(input, sim.pipeline, request, columns, run);
    if (is_dump) finish_dump_as_table(input, *dump);
    if (!finish_input(table, options.table_name, input, outcome)) return outcome;
    if (input.too_long) return in_trouble(outcome, options.table_name, line_too_long_text(input));
    if (is_dump && !dump->fault.empty())
        return in_trouble(outcome, options.table_name, dump->fault);
    if (read == TABLE_UNORDERED) {
        return in_trouble(outcome, options.table_name,
                          "line " + std::to_string(run.hardware.times.unordered_line) +
                              ": the time is smaller than the row before's");
    }
    if (read == TABLE_TIME_NOT_FINITE) {
        return in_trouble(outcome, options.table_name,
                          "line " + std::to_string(run.hardware.times.not_finite_line) +
                              ": the time is not a finite number");
    }
    if (read != TABLE_READ) {
        return in_trouble(outcome, options.table_name,
                          read == TABLE_WITHOUT_STAGES ? missing_columns(columns)
                                                       : "no column ncycles to align by cycles");
    }
    if (options.listing != nullptr) run.context.listing = outcome.listing.get();
    outcome.status = run.result.first < 0 ? CHECK_SAME : CHECK_DIFFERS;
    return outcome;
}

std::string check_trouble_line(const std::string &trouble) {
    return std::string(PROGRAM) + ": " + trouble;
}

ReportContext report_context(const CheckOptions &options, const CheckOutcome &outcome) {
    return ReportContext{options.hex_name, options.table_name, options.forwarding,
                         run_messages_text(options.hex_name, *outcome.sim)};
}

int check_main(int argc, char **argv) {
    CheckOptions options;
    int status = read_check_options(argc, argv, options);
    if (status >= 0) return status;
    return check(options);
}
