#include "driver.h"

#include "line_reader.h"
#include "report.h"
#include "report_file.h"
#include "same_file.h"

namespace {

constexpr std::size_t MESSAGE_BUFFER_SIZE = 1 << 16;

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

int simulator_main(int argc, char **argv, bool forwarding) {
    if (argc < 2) {
        std::fputs("usage: tavrin hexfile [output file]\n", stdout);
        return 1;
    }
    return simulate(argv[1], argc > 2 ? argv[2] : nullptr, forwarding);
}
