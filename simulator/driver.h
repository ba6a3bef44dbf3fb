// The simulator's entry points:
// `tavrin [--explain] [--summary FILE] [--cycles FILE] [--listing FILE] [--vcd FILE]
//         hexfile [output file]`.
//
// None of them ends the process; each returns the exit status, so tests and
// the fuzz targets drive the whole program in-process.
#ifndef SIMULATOR_DRIVER_H
#define SIMULATOR_DRIVER_H

#include "simulator/run_simulation.h"

#include <cstdio>

// What the command line asks for.
struct SimulatorOptions {
    const char *hex_name;     // the machine-code file
    const char *out_name;     // the report; null: standard output
    bool explain;             // append the section explaining the red ok cells
    const char *summary_name; // the JSON summary; null: none, "-": standard output
    const char *cycles_name;  // the JSON record of every cycle; the same
    const char *listing_name; // the assembler's listing of the machine code; null: none
    const char *program_name; // as messages name it
    const char *vcd_name;     // the run as a value change dump; null: none, "-": standard output
};

// The command line: usage, help and version, then simulate(). `program_name`
// is what --help and --version call it; `forwarding` is the build's:
// tavrin-fwd forwards from WB into EX, tavrin does not. --explain,
// --summary FILE and --cycles FILE choose the additions; a summary or the
// cycles on standard output (-) need the report in its output file.
// --listing FILE gives the source lines, held against the machine code.
int simulator_main(int argc, char **argv, const char *program_name, bool forwarding);

// Opens the machine-code file and runs it; reads the listing, when given,
// and holds it against the words loaded (one that does not belong: a
// message on standard error naming it, status 1, nothing written); then opens
// the summary, the cycles and the report (standard output when `out_name` is
// null), writes the report, and closes it, then the summary, then the cycles. Returns 1 when a file
// cannot be opened (the machine-code file and the report: message on standard output as ever; the
// summary: on standard error; the cycles likewise) or a file could not be written (message on
// standard error), else 0.
int simulate(const SimulatorOptions &options, bool forwarding);

#endif
