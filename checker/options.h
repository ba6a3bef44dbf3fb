// tavrin-check's command line.
//
//   tavrin-check [--forwarding] [--align cycles|order] [--period P]
//                [--start S] [--report FILE] [--listing FILE]
//                [--signal ROLE=NAME] [--states NAME=VALUE,...] HEXFILE TBLFILE
#ifndef CHECKER_OPTIONS_H
#define CHECKER_OPTIONS_H

#include "checker/alignment.h"
#include "converter/vcd_options.h"

#include <string>

// The exit statuses, as cmp and diff have them.
enum CheckStatus { CHECK_SAME = 0, CHECK_DIFFERS = 1, CHECK_TROUBLE = 2 };

struct CheckOptions {
    bool forwarding = false;
    bool align_given = false; // otherwise: cycles when the table counts them
    AlignMode align = ALIGN_CYCLES;
    double period = DEFAULT_PERIOD;
    double start = DEFAULT_START;
    const char *report = nullptr;
    const char *listing = nullptr; // the assembler's listing of the machine code
    const char *hex_name = nullptr;
    const char *table_name = nullptr;
    // --signal and --states, for a table that is a value change dump (its
    // grid: `start` and `period`).
    VcdOptions dump = default_vcd_options(DEFAULT_START, DEFAULT_PERIOD);
};

// The values of --align, --period and --start (null: not given) into
// `options`; "" when they are good, else the refusal as the checker gives
// it after its name: "--period takes a number, not 2x".
std::string read_alignment(const char *align, const char *period, const char *start,
                           CheckOptions &options);

// Reads the command line into `options`. Returns -1 to go on, otherwise the
// status to end with (help written, or the trouble said on standard error).
int read_check_options(int argc, char **argv, CheckOptions &options);

#endif
