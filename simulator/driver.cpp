#include "driver.h"

#include "command_line.h"
#include "line_reader.h"
#include "report.h"
#include "report_file.h"
#include "same_file.h"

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
                    "  -h, --help   this help\n"
                    "  --version    the version\n"
                    "  --           ends the options\n"
                    "exit status:\n"
                    "  0  the report was written (addresses out of range and forwardings are\n"
                    "     logged on standard error)\n"
                    "  1  a file could not be opened or the report could not be written\n";

void print_usage() { std::fputs("usage: tavrin hexfile [output file]\n", stdout); }

} // namespace

const Simulation &report_program(std::FILE *input, const char *hex_name, bool forwarding,
                                 std::FILE *out, std::FILE *messages) {
    static Simulation sim;
    LineReader reader;
    line_reader_open(reader, input);
    simulate_program(reader, forwarding, sim);
    write_messages(messages, hex_name, sim);
    write_report(out, sim);
    return sim;
}

int simulate(const char *hex_name, const char *out_name, bool forwarding) {
    std::FILE *input = std::fopen(hex_name, "r");
    if (input == nullptr) {
        std::printf("file: %s not found\n", hex_name);
        return 1;
    }
    std::FILE *out = stdout;
    if (out_name != nullptr) {
        out = is_same_file(hex_name, out_name) ? nullptr : std::fopen(out_name, "w");
        if (out == nullptr) {
            std::printf("file: %s could not be opened\n", out_name);
            std::fclose(input);
            return 1;
        }
    }
    buffer_report(out);
    // The messages of a run (forwardings, addresses out of range) are many
    // short lines: they are gathered too, and leave before the report does,
    // as they would unbuffered ahead of a report that leaves at the end.
    static char message_buffer[MESSAGE_BUFFER_SIZE];
    std::setvbuf(stderr, message_buffer, _IOFBF, sizeof message_buffer);
    report_program(input, hex_name, forwarding, out, stderr);
    std::fclose(input);
    std::fflush(stderr);
    return finish_report(out, out_name);
}

int simulator_main(int argc, char **argv, const char *program_name, bool forwarding) {
    const ProgramSpec program{program_name, "hexfile [output file]", help, nullptr, 0,
                              program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        print_usage();
        return 1;
    }
    return simulate(line.argv[1], line.argc > 2 ? line.argv[2] : nullptr, forwarding);
}
