#include "simulator/driver.h"

#include "common/command_line.h"
#include "common/output_file.h"
#include "common/report_file.h"
#include "common/same_file.h"
#include "simulator/cycles_json.h"
#include "simulator/explain_html.h"
#include "simulator/report.h"
#include "simulator/summary.h"
#include "simulator/vcd_writer.h"

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t MESSAGE_BUFFER_SIZE = 1 << 16;

const char help[] =
    "Runs a machine-code file on the sequential reference model, then on the\n"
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
    "  --listing FILE\n"
    "               the assembler's listing of hexfile: the explanation and the\n"
    "               cycles name the source line of each instruction\n"
    "  --cycles FILE\n"
    "               write the whole run, cycle by cycle, as one JSON object to\n"
    "               FILE (- for standard output, as with --summary)\n"
    "  --vcd FILE   write the pipeline's run as a value change dump to FILE,\n"
    "               for a waveform viewer or tavrin-check (- for standard\n"
    "               output, as with --summary)\n"
    "  -h, --help   this help\n"
    "  --version    the version\n"
    "  --           ends the options\n"
    "exit status:\n"
    "  0  the report was written (addresses out of range and forwardings are\n"
    "     logged on standard error)\n"
    "  1  a file could not be opened, the listing does not belong to hexfile,\n"
    "     or the report, the summary, the cycles or the dump could not be written\n";

constexpr int OPTION_EXPLAIN = 0, OPTION_SUMMARY = 1, OPTION_CYCLES = 2, OPTION_LISTING = 3,
              OPTION_VCD = 4;
constexpr OptionSpec options[] = {{"--explain", false},
                                  {"--summary", true},
                                  {"--cycles", true},
                                  {"--listing", true},
                                  {"--vcd", true}};
constexpr int OPTION_COUNT = sizeof options / sizeof options[0];

void print_usage() { std::fputs("usage: tavrin hexfile [output file]\n", stdout); }

bool is_stdout_name(const char *name) { return name != nullptr && std::strcmp(name, "-") == 0; }

bool names_same_file(const char *a, const char *b) {
    return a != nullptr && b != nullptr && (std::strcmp(a, b) == 0 || is_same_file(a, b));
}

// Whether an output named `name` would replace the machine code or the listing.
bool is_an_input(const SimulatorOptions &chosen, const char *name) {
    return is_same_file(chosen.hex_name, name) ||
           (chosen.listing_name != nullptr && is_same_file(chosen.listing_name, name));
}

// The additions: the summary, the cycles, the dump.
constexpr int ADDITIONS = 3;

// The file of addition `k`, begun before the report's so that one that
// cannot be written leaves the report untouched. It never replaces an
// input, the report or another addition. False after a message.
bool open_addition(const char *const names[ADDITIONS], int k, const SimulatorOptions &chosen,
                   OutputFile &file) {
    const char *name = names[k];
    if (is_stdout_name(name)) return begin_output(file, nullptr);
    bool clash = is_an_input(chosen, name) || names_same_file(chosen.out_name, name);
    for (int other = 0; other < ADDITIONS; ++other) {
        clash = clash || (other != k && !is_stdout_name(names[other]) &&
                          names_same_file(names[other], name));
    }
    if (!clash && begin_output(file, name)) return true;
    if (!file.refusal.empty())
        std::fprintf(stderr, "file: %s\n", file.refusal.c_str());
    else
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

int simulate(const SimulatorOptions &options, bool forwarding) {
    const char *hex_name = options.hex_name, *out_name = options.out_name;
    // Before any message: one on a stream that is an input would land in it.
    const char *const inputs[] = {hex_name, options.listing_name};
    if (refuse_streams_on_inputs(inputs, 2)) return 1;
    std::FILE *input = std::fopen(hex_name, "r");
    if (input == nullptr) {
        std::printf("file: %s not found\n", hex_name);
        return 1;
    }
    // The run comes first, written nowhere yet: a listing that does not
    // belong to the words it loaded leaves every output untouched. One
    // analysis serves every output, as far as they need it: a plain run
    // builds no explanation. On a terminal the verdict, which names the
    // first cause, goes to standard error.
    bool terminal = isatty(STDERR_FILENO) == 1;
    SimulationOptions wanted;
    wanted.machine_code = input;
    wanted.hex_name = hex_name;
    wanted.forwarding = forwarding;
    wanted.listing_name = options.listing_name;
    wanted.read_whole = options.listing_name != nullptr;
    wanted.explain = options.explain || options.summary_name != nullptr ||
                     options.cycles_name != nullptr || terminal;
    wanted.messages = true;
    wanted.verdict = terminal;
    SimulationResult result = run_simulation(wanted);
    std::fclose(input);
    if (result.status != SIMULATION_RAN) {
        // Each trouble where it has always been said.
        if (result.status == SIMULATION_UNREADABLE)
            std::printf("%s\n", result.trouble.c_str());
        else if (result.status == SIMULATION_LINE_TOO_LONG)
            std::fprintf(stderr, "%s\n", result.trouble.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", options.program_name, result.trouble.c_str());
        return 1;
    }
    const Simulation &sim = *result.sim;
    const RunAnalysis &analysis = *result.analysis;
    const Listing *lines = result.listing.get();
    // The report and the additions are put in place together, or none is
    // (output_file.h).
    constexpr int REPORT = 0, SUMMARY = 1, CYCLES = 2, VCD = 3, OUTPUTS = 4;
    OutputFile outputs[OUTPUTS];
    const char *const additions[ADDITIONS] = {options.summary_name, options.cycles_name,
                                              options.vcd_name};
    for (int k = 0; k < ADDITIONS; ++k) {
        if (additions[k] == nullptr || open_addition(additions, k, options, outputs[1 + k]))
            continue;
        for (int opened = 0; opened < k; ++opened)
            abandon_output(outputs[1 + opened]);
        return 1;
    }
    if ((out_name != nullptr && is_an_input(options, out_name)) ||
        !begin_output(outputs[REPORT], out_name)) {
        if (!outputs[REPORT].refusal.empty())
            std::printf("file: %s\n", outputs[REPORT].refusal.c_str());
        else
            std::printf("file: %s could not be opened\n", out_name);
        for (int k = 0; k < ADDITIONS; ++k)
            abandon_output(outputs[1 + k]);
        return 1;
    }
    std::FILE *out = outputs[REPORT].stream;
    std::unique_ptr<char[]> report_buffer = buffer_report(out);
    // The messages of a run (forwardings, addresses out of range) are many
    // short lines: they are gathered too, and leave before the report does,
    // as they would unbuffered ahead of a report that leaves at the end.
    std::unique_ptr<char[]> message_buffer(new char[MESSAGE_BUFFER_SIZE]);
    std::setvbuf(stderr, message_buffer.get(), _IOFBF, MESSAGE_BUFFER_SIZE);
    std::fputs(result.messages.c_str(), stderr);
    write_report(out, sim);
    // The verdict first, before the warning on what the file holds.
    if (terminal) std::fprintf(stderr, "%s: %s\n", hex_name, result.verdict.c_str());
    warn_of_skipped_fields(hex_name, sim);
    if (options.explain) write_explanation(out, hex_name, sim, analysis, lines);
    // The buffer goes with this call: standard error writes unbuffered again.
    std::fflush(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // Each leaves before the next, which may follow it on standard output.
    close_output(outputs[REPORT]);
    if (options.summary_name != nullptr) {
        write_summary(outputs[SUMMARY].stream, hex_name, sim, analysis, lines);
        close_output(outputs[SUMMARY]);
    }
    if (options.cycles_name != nullptr) {
        write_cycles(outputs[CYCLES].stream, hex_name, sim, analysis, lines);
        close_output(outputs[CYCLES]);
    }
    if (options.vcd_name != nullptr) write_vcd(outputs[VCD].stream, sim);
    return finish_reports(outputs, OUTPUTS);
}

int simulator_main(int argc, char **argv, const char *program_name, bool forwarding) {
    const ProgramSpec program{
        program_name,
        "[--explain] [--summary FILE] [--cycles FILE] [--listing FILE] [--vcd FILE]\n"
        "       hexfile [output file]",
        help,
        options,
        OPTION_COUNT,
        program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        print_usage();
        return 1;
    }
    SimulatorOptions chosen{line.argv[1],
                            line.argc > 2 ? line.argv[2] : nullptr,
                            line.given[OPTION_EXPLAIN],
                            line.value[OPTION_SUMMARY],
                            line.value[OPTION_CYCLES],
                            line.value[OPTION_LISTING],
                            program_name,
                            line.value[OPTION_VCD]};
    // Standard output carries one of them: a summary, the cycles or the dump
    // there need the report in a file, and the other additions in one too.
    const char *const additions[][2] = {{"--summary", chosen.summary_name},
                                        {"--cycles", chosen.cycles_name},
                                        {"--vcd", chosen.vcd_name}};
    for (int a = 0; a < ADDITIONS; ++a) {
        for (int b = a + 1; b < ADDITIONS; ++b) {
            if (!is_stdout_name(additions[a][1]) || !is_stdout_name(additions[b][1])) continue;
            std::fprintf(stderr, "%s: %s - and %s - both take standard output\n", program_name,
                         additions[a][0], additions[b][0]);
            return 1;
        }
    }
    for (const auto &addition : additions) {
        if (is_stdout_name(addition[1]) && chosen.out_name == nullptr) {
            std::fprintf(stderr,
                         "%s: %s - takes standard output; name an output file for the report\n",
                         program_name, addition[0]);
            return 1;
        }
    }
    return simulate(chosen, forwarding);
}
