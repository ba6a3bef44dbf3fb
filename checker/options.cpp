/*
 * Turns the command line into CheckOptions, or into an exit status when the program should stop
 * there. read_check_options has the shared parser split the words by options_spec, then stores the
 * file names, checks the alignment and sampling values through read_alignment, and last checks the
 * value change dump options. The first refusal ends the reading with a message on standard error,
 * so the options are complete only when -1 comes back.
 */
#include "checker/options.h"

#include "common/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char PROGRAM[] = "tavrin-check";
// The usage line after a refused command line is fixed, as scripts have
// read it; --help gives the whole synopsis, --listing included.
#define FIRST_OPTIONS                                                                              \
    "[--forwarding] [--align cycles|order] [--period P] [--start S] [--report FILE]"
// Both synopses take their common start from the macro, so an option added to FIRST_OPTIONS also
// changes the fixed usage line.
const char SYNOPSIS[] = FIRST_OPTIONS " [--listing FILE]\n"
                                      "       [--signal ROLE=NAME] [--states NAME=VALUE,...] "
                                      "HEXFILE TBLFILE";
const char USAGE_SYNOPSIS[] = FIRST_OPTIONS " HEXFILE TBLFILE";
#undef FIRST_OPTIONS

// VCD_OPTIONS_HELP is joined in as a string literal, which is why no comma stands around it.
const char help[] =
    "Runs the pipeline model on the machine code in HEXFILE, reads the hardware's\n"
    "table file TBLFILE (a logic simulation of the processor), lines the hardware's\n"
    "clock cycles up with the model's diagram rows and compares the stage\n"
    "registers IF, ID and EX, cycle by cycle.\n"
    "\n"
    "arguments:\n"
    "  HEXFILE  machine code: hexadecimal words separated by blanks and lines\n"
    "  TBLFILE  the table file, with columns IF, ID, EX (and ncycles, state), or a\n"
    "           value change dump (.vcd) with variables of those names\n"
    "options:\n"
    "  --forwarding     the model forwards from WB into EX (as tavrin-fwd)\n"
    "  --align cycles   the row whose ncycles is k is cycle k, memory cycles held\n"
    "                   (the default when the table has an ncycles column)\n"
    "  --align order    the rows in order, memory cycles and repeated rows left out\n"
    "  --period P       the sampling period (default 20), in the table's time unit\n"
    "  --start S        the first sampled time (default 30)\n"
    "  --report FILE    also write an HTML page: model and hardware side by side\n"
    "  --listing FILE   the assembler's listing of HEXFILE: every instruction\n"
    "                   shown gets its source line\n" VCD_OPTIONS_HELP
    "  -h, --help       this help\n"
    "  --version        the version\n"
    "  --               ends the options\n"
    "exit status:\n"
    "  0  the hardware agrees with the model\n"
    "  1  they differ: the first line names the first differing cycle\n"
    "  2  trouble: usage, a file missing or unreadable, a table without IF, ID or\n"
    "     EX, a listing that does not belong to HEXFILE, a report that cannot be\n"
    "     written\n";

// These values index options_spec and the parser's given, value, values and times, so the order
// here and in the table must stay the same.
enum {
    OPT_FORWARDING,
    OPT_ALIGN,
    OPT_PERIOD,
    OPT_START,
    OPT_REPORT,
    OPT_LISTING,
    OPT_SIGNAL,
    OPT_STATES,
    OPTION_COUNT
};
// The flag tells whether the option takes a value; only --forwarding stands alone.
const OptionSpec options_spec[OPTION_COUNT] = {
    {"--forwarding", false}, {"--align", true},   {"--period", true}, {"--start", true},
    {"--report", true},      {"--listing", true}, {"--signal", true}, {"--states", true},
};

void print_usage() { std::fprintf(stderr, "usage: %s %s\n", PROGRAM, USAGE_SYNOPSIS); }

// A number and nothing else: a grid the table was not written on would
// quietly sample nothing.
bool read_number(const char *text, double &value) {
    char *end = nullptr;
    value = std::strtod(text, &end);
    // Three refusals: no number at all, as in an empty word; something left over, as the x in
    // "2x"; and infinity or NaN, which strtod accepts as words and also gives for a number too
    // large, such as 1e999.
    return end != text && *end == '\0' && std::isfinite(value);
}

} // namespace

std::string read_alignment(const char *align, const char *period, const char *start,
                           CheckOptions &options) {
    if (align != nullptr) {
        // Set even when the word is refused below; it records that --align was there, so that the
        // default can be told from a choice of cycles.
        options.align_given = true;
        if (std::strcmp(align, "cycles") == 0)
            options.align = ALIGN_CYCLES;
        else if (std::strcmp(align, "order") == 0)
            options.align = ALIGN_ORDER;
        else
            return std::string("--align takes cycles or order, not ") + align;
    }
    // read_number writes straight into the options, even for a value it refuses, so they are not
    // to be used after a refusal.
    if (period != nullptr && !read_number(period, options.period))
        return std::string("--period takes a number, not ") + period;
    if (start != nullptr && !read_number(start, options.start))
        return std::string("--start takes a number, not ") + start;
    return "";
}

int read_check_options(int argc, char **argv, CheckOptions &options) {
    const ProgramSpec program{PROGRAM, SYNOPSIS, help, options_spec, OPTION_COUNT, PROGRAM};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    // The request was answered by the parser itself; the status still depends on whether that
    // output could be written.
    if (outcome == COMMAND_DONE) return finish_standard_output() == 0 ? CHECK_SAME : CHECK_TROUBLE;
    // A refused word is followed by the usage line, as with every program of
    // the toolchain; the checker's trouble goes to standard error.
    if (outcome == COMMAND_REFUSED || line.argc != 3) {
        print_usage();
        return CHECK_TROUBLE;
    }
    // Only pointers are stored, here and for the report and listing, so the text must outlive the
    // options.
    options.hex_name = line.argv[1];
    options.table_name = line.argv[2];
    options.forwarding = line.given[OPT_FORWARDING];
    std::string refused = read_alignment(line.value[OPT_ALIGN], line.value[OPT_PERIOD],
                                         line.value[OPT_START], options);
    if (!refused.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, refused.c_str());
        return CHECK_TROUBLE;
    }
    options.report = line.value[OPT_REPORT];
    options.listing = line.value[OPT_LISTING];
    // --signal hands over a list of values with its count, --states a single value.
    std::string wrong = read_vcd_options(line.values[OPT_SIGNAL], line.times[OPT_SIGNAL],
                                         line.value[OPT_STATES], options.dump);
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, wrong.c_str());
        return CHECK_TROUBLE;
    }
    // Zero could not mean "go on", since it is CHECK_SAME; -1 lies outside the exit statuses.
    return -1;
}
