#include "driver.h"

#include "explain.h"
#include "line_reader.h"
#include "report.h"
#include "report_file.h"
#include "same_file.h"
#include "summary.h"

#include <cstring>

namespace {

constexpr std::size_t MESSAGE_BUFFER_SIZE = 1 << 16;
constexpr char SUMMARY_OPTION[] = "--summary";

// The summary's own file, opened before the report's so that a summary that
// cannot be written leaves the report untouched. Null after a message.
std::FILE *open_summary(const SimulatorOptions &options) {
    const char *name = options.summary_name;
    if (std::strcmp(name, "-") == 0) return stdout;
    bool clash = is_same_file(options.hex_name, name) ||
                 (options.out_name != nullptr && (std::strcmp(options.out_name, name) == 0 ||
                                                  is_same_file(options.out_name, name)));
    std::FILE *file = clash ? nullptr : std::fopen(name, "w");
    if (file == nullptr) std::fprintf(stderr, "file: %s could not be opened\n", name);
    return file;
}

int write_summary_file(std::FILE *file, const SimulatorOptions &options, const Simulation &sim) {
    write_summary(file, options.hex_name, sim);
    bool to_stdout = std::strcmp(options.summary_name, "-") == 0;
    return finish_report(file, to_stdout ? nullptr : options.summary_name);
}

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
    buffer_report(out);
    // The messages of a run (forwardings, addresses out of range) are many
    // short lines: they are gathered too, and leave before the report does,
    // as they would unbuffered ahead of a report that leaves at the end.
    static char message_buffer[MESSAGE_BUFFER_SIZE];
    std::setvbuf(stderr, message_buffer, _IOFBF, sizeof message_buffer);
    const Simulation &sim = report_program(input, hex_name, forwarding, out, stderr);
    if (options.explain) write_explanation(out, hex_name, sim);
    std::fclose(input);
    std::fflush(stderr);
    int status = finish_report(out, out_name);
    if (summary != nullptr) status |= write_summary_file(summary, options, sim);
    return status;
}

bool parse_command_line(int argc, char **argv, SimulatorOptions &options) {
    options = SimulatorOptions{};
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        std::size_t length = sizeof SUMMARY_OPTION - 1;
        if (std::strcmp(word, "--explain") == 0) {
            options.explain = true;
        } else if (std::strcmp(word, SUMMARY_OPTION) == 0) {
            if (i + 1 == argc) {
                std::fputs("option --summary needs a file name (- for standard output)\n", stderr);
                return false;
            }
            options.summary_name = argv[++i];
        } else if (std::strncmp(word, SUMMARY_OPTION, length) == 0 && word[length] == '=') {
            options.summary_name = word + length + 1;
        } else if (positional++ == 0) {
            options.hex_name = word;
        } else if (positional == 2) {
            options.out_name = word;
        }
    }
    if (options.summary_name != nullptr && options.summary_name[0] == '\0') {
        std::fputs("option --summary needs a file name (- for standard output)\n", stderr);
        return false;
    }
    if (options.hex_name != nullptr && options.out_name == nullptr &&
        options.summary_name != nullptr && std::strcmp(options.summary_name, "-") == 0) {
        std::fputs("option --summary -: the summary takes standard output, so the report needs "
                   "an output file\n",
                   stderr);
        return false;
    }
    return true;
}

int simulator_main(int argc, char **argv, bool forwarding) {
    SimulatorOptions options;
    if (!parse_command_line(argc, argv, options)) return 1;
    if (options.hex_name == nullptr) {
        std::fputs("usage: tavrin hexfile [output file]\n", stdout);
        return 1;
    }
    return simulate(options, forwarding);
}
