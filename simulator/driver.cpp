#include "driver.h"

#include "command_line.h"
#include "line_reader.h"
#include "loader.h"
#include "machine.h"
#include "pipeline.h"
#include "reference.h"
#include "report_file.h"
#include "same_file.h"
#include "tables.h"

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

void print_state(std::FILE *out) {
    std::fputs("<h3>Registers</h3>\n", out);
    print_registers(out);
    std::fputs("<h3>Memory</h3>\n", out);
    print_memory(out);
}

} // namespace

void write_report(std::FILE *input, const char *hex_name, std::FILE *out, std::FILE *messages) {
    message_stream = messages;
    LineReader reader;
    line_reader_open(reader, input);
    if (!load_hex_file(reader))
        std::fprintf(messages, "file: %s holds more than %d words; the rest is ignored\n", hex_name,
                     MEMORY_SIZE);
    static MemoryImage loaded;
    save_memory(loaded);
    std::fputs("<html>\n", out);
    run_reference(out);
    print_state(out);

    // The pipeline starts where the reference started: memory as loaded, the
    // registers reset.
    restore_memory(loaded);
    run_pipeline(out);
    print_state(out);
}

int simulate(const char *hex_name, const char *out_name) {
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
    write_report(input, hex_name, out, stderr);
    std::fclose(input);
    std::fflush(stderr);
    return finish_report(out, out_name);
}

int simulator_main(int argc, char **argv, const char *program_name) {
    const ProgramSpec program{program_name, "hexfile [output file]", help, nullptr, 0,
                              program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        print_usage();
        return 1;
    }
    return simulate(line.argv[1], line.argc > 2 ? line.argv[2] : nullptr);
}
