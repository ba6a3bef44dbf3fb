#include "driver.h"

#include "command_line.h"
#include "explain.h"
#include "line_reader.h"
#include "output_file.h"
#include "report.h"
#include "report_file.h"
#include "run_messages.h"
#include "same_file.h"
#include "summary.h"

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t MESSAGE_BUFFER_SIZE = 1 << 16;

const char help[] = "Runs a machine-code file on the sequential reference model, then on the\n"
                    "four-stage pipeline model (tavrin-fwd: with forwarding from WB into EX), and\n"
                    "writes an HTML report: the trace, the pipeline diagram checked against it,\n"
                    "and the registers and memory after each run.\n"
                    "\n"
                    "arguments:\n"
                    "  hexfile      machine code: hexadecimal words separated by blanks and lines\n"
                    "  output file  the report (default: standard output)\n"
                    "options:\n"
                    "  --explain    append a section that says why each red ok cell is red, and\n"
                    "               the run's figures (cycles, cycles per instruction, ...)\n"
                    "  --summary FILE\n"
                    "               write the run as one JSON object to FILE (- for standard\n"
                    "               output, when the report goes to its output file)\n"
                    "  -h, --help   this help\n"
                    "  --version    the version\n"
                    "  --           ends the options\n"
                    "exit status:\n"
                    "  0  the report was written (addresses out of range and forwardings are\n"
                    "     logged on standard error)\n"
                    "  1  a file could not be opened, or the report or the summary could not be\n"
                    "     written\n";

constexpr int OPTION_EXPLAIN = 0, OPTION_SUMMARY = 1;
constexpr OptionSpec options[] = {{"--explain", false}, {"--summary", true}};
constexpr int OPTION_COUNT = sizeof options / sizeof options[0];

void print_usage() { std::fputs("usage: tavrin hexfile [output file]\n", stdout); }

// The summary's own file, opened before the report's so that a summary that
// cannot be written leaves the report untouched. False after a message.
bool open_summary(const SimulatorOptions &chosen, OutputFile &summary) {
    const char *name = chosen.summary_name;
    if (std::strcmp(name, "-") == 0) return begin_output(summary, nullptr);
    bool clash = is_same_file(chosen.hex_name, name) ||
                 (chosen.out_name != nullptr &&
                  (std::strcmp(chosen.out_name, name) == 0 || is_same_file(chosen.out_name, name)));
    if (!clash && begin_output(summary, name)) return true;
    std::fprintf(stderr, "file: %s could not be opened\n", name);
    return false;
}

// For a person at a terminal: a machine-code file with fields that are not
// numbers is most likely the assembly source given in its place.
void warn_of_skipped_fields(const char *hex_name, const Simulation &sim) {
    const SkippedFields &skipped = sim.skipped;
    if (skipped.count == 0 || isatty(STDERR_FILENO) != 1) return;
    std::fprintf(stderr,
                 "warning: %s: %d field%s not a hexadecimal number, read in part or skipped; "
                 "the first on line %ld:\n  %s\nhint: %s\n",
                 hex_name, skipped.count, skipped.count == 1 ? " is" : "s are", skipped.first_line,
                 skipped.line_text.c_str(), ASSEMBLE_FIRST);
}

} // namespace

bool report_program(std::FILE *input, const char *hex_name, bool forwarding, std::FILE *out,
                    std::FILE *messages, Simulation &sim) {
    LineReader reader;
    line_reader_open(reader, input);
    simulate_program(reader, forwarding, sim);
    if (reader.too_long) {
        std::fprintf(messages, "file: %s: %s\n", hex_name, line_too_long_text(reader).c_str());
        return false;
    }
    write_messages(messages, hex_name, sim);
    write_report(out, sim);
    return true;
}

int simulate(const SimulatorOptions &options, bool forwarding) {
    const char *hex_name = options.hex_name, *out_name = options.out_name;
    std::FILE *input = std::fopen(hex_name, "r");
    if (input == nullptr) {
        std::printf("file: %s not found\n", hex_name);
        return 1;
    }
    bool on_stdout = out_name == nullptr || (options.summary_name != nullptr &&
                                             std::strcmp(options.summary_name, "-") == 0);
    if (on_stdout && refuse_standard_output(input, hex_name)) {
        std::fclose(input);
        return 1;
    }
    // The report and the summary are put in place together, or neither is.
    constexpr int REPORT = 0, SUMMARY = 1;
    OutputFile outputs[2];
    bool summarised = options.summary_name != nullptr;
    if (summarised && !open_summary(options, outputs[SUMMARY])) {
        std::fclose(input);
        return 1;
    }
    if ((out_name != nullptr && is_same_file(hex_name, out_name)) ||
        !begin_output(outputs[REPORT], out_name)) {
        std::printf("file: %s could not be opened\n", out_name);
        std::fclose(input);
        abandon_output(outputs[SUMMARY]);
        return 1;
    }
    std::FILE *out = outputs[REPORT].stream;
    std::unique_ptr<char[]> report_buffer = buffer_report(out);
    // The messages of a run (forwardings, addresses out of range) are many
    // short lines: they are gathered too, and leave before the report does,
    // as they would unbuffered ahead of a report that leaves at the end.
    std::unique_ptr<char[]> message_buffer(new char[MESSAGE_BUFFER_SIZE]);
    std::setvbuf(stderr, message_buffer.get(), _IOFBF, MESSAGE_BUFFER_SIZE);
    std::unique_ptr<Simulation> sim(new Simulation); // some hundred KiB: off the stack
    bool read = report_program(input, hex_name, forwarding, out, stderr, *sim);
    std::fclose(input);
    if (read) warn_of_skipped_fields(hex_name, *sim);
    if (read && options.explain) write_explanation(out, hex_name, *sim);
    // The buffer goes with this call: standard error writes unbuffered again.
    std::fflush(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (!read) {
        for (OutputFile &output : outputs)
            abandon_output(output);
        return 1;
    }
    // The report leaves first: the summary may follow it on standard output.
    close_output(outputs[REPORT]);
    if (summarised) write_summary(outputs[SUMMARY].stream, hex_name, *sim);
    return finish_reports(outputs, summarised ? 2 : 1);
}

int simulator_main(int argc, char **argv, const char *program_name, bool forwarding) {
    const ProgramSpec program{program_name, "[--explain] [--summary FILE] hexfile [output file]",
                              help,         options,
                              OPTION_COUNT, program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        print_usage();
        return 1;
    }
    SimulatorOptions chosen{line.argv[1], line.argc > 2 ? line.argv[2] : nullptr,
                            line.given[OPTION_EXPLAIN], line.value[OPTION_SUMMARY]};
    // Standard output carries one of them: a summary there needs the report in a file.
    if (chosen.summary_name != nullptr && std::strcmp(chosen.summary_name, "-") == 0 &&
        chosen.out_name == nullptr) {
        std::fprintf(stderr,
                     "%s: --summary - takes standard output; name an output file for "
                     "the report\n",
                     program_name);
        return 1;
    }
    return simulate(chosen, forwarding);
}
