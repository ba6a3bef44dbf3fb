#include "driver.h"

#include "command_line.h"
#include "explain.h"
#include "line_reader.h"
#include "report.h"
#include "report_file.h"
#include "run_messages.h"
#include "same_file.h"
#include "summary.h"

#include <cstring>
#include <memory>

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
// cannot be written leaves the report untouched. Null after a message.
std::FILE *open_summary(const SimulatorOptions &chosen) {
    const char *name = chosen.summary_name;
    if (std::strcmp(name, "-") == 0) return stdout;
    bool clash = is_same_file(chosen.hex_name, name) ||
                 (chosen.out_name != nullptr &&
                  (std::strcmp(chosen.out_name, name) == 0 || is_same_file(chosen.out_name, name)));
    std::FILE *file = clash ? nullptr : std::fopen(name, "w");
    if (file == nullptr) std::fprintf(stderr, "file: %s could not be opened\n", name);
    return file;
}

int write_summary_file(std::FILE *file, const SimulatorOptions &chosen, const Simulation &sim) {
    write_summary(file, chosen.hex_name, sim);
    bool to_stdout = std::strcmp(chosen.summary_name, "-") == 0;
    return finish_report(file, to_stdout ? nullptr : chosen.summary_name);
}

} // namespace

void report_program(std::FILE *input, const char *hex_name, bool forwarding, std::FILE *out,
                    std::FILE *messages, Simulation &sim) {
    LineReader reader;
    line_reader_open(reader, input);
    simulate_program(reader, forwarding, sim);
    write_messages(messages, hex_name, sim);
    write_report(out, sim);
}

int simulate(const SimulatorOptions &options, bool forwarding) {
    const char *hex_name = options.hex_name, *out_name = options.out_name;
    std::FILE *input = std::fopen(hex_name, "r");
    if (input == nullptr) {
        std::printf("file: %s not found\n", hex_name);
        return 1;
    }
    std::FILE *summary = nullptr;
    if (options.summary_name != nullptr && (summary = open_summary(options)) == nullptr) {
        std::fclose(input);
        return 1;
    }
    std::FILE *out = stdout;
    if (out_name != nullptr) {
        out = is_same_file(hex_name, out_name) ? nullptr : std::fopen(out_name, "w");
        if (out == nullptr) {
            std::printf("file: %s could not be opened\n", out_name);
            std::fclose(input);
            if (summary != nullptr) std::fclose(summary);
            return 1;
        }
    }
    std::unique_ptr<char[]> report_buffer = buffer_report(out);
    // The messages of a run (forwardings, addresses out of range) are many
    // short lines: they are gathered too, and leave before the report does,
    // as they would unbuffered ahead of a report that leaves at the end.
    std::unique_ptr<char[]> message_buffer(new char[MESSAGE_BUFFER_SIZE]);
    std::setvbuf(stderr, message_buffer.get(), _IOFBF, MESSAGE_BUFFER_SIZE);
    std::unique_ptr<Simulation> sim(new Simulation); // some hundred KiB: off the stack
    report_program(input, hex_name, forwarding, out, stderr, *sim);
    if (options.explain) write_explanation(out, hex_name, *sim);
    std::fclose(input);
    // The buffer goes with this call: standard error writes unbuffered again.
    std::fflush(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    int status = finish_report(out, out_name);
    if (summary != nullptr) status |= write_summary_file(summary, options, *sim);
    return status;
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
