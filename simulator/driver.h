// The simulator's entry points: `tavrin hexfile [output file]`.
//
// None of them ends the process; each returns the exit status, so tests and
// the fuzz targets drive the whole program in-process.
#ifndef SIMULATOR_DRIVER_H
#define SIMULATOR_DRIVER_H

#include "simulation.h"

#include <cstdio>

// The command line: usage, help and version, then simulate(). `program_name`
// is what --help and --version call it; `forwarding` is the build's:
// tavrin-fwd forwards from WB into EX, tavrin does not.
int simulator_main(int argc, char **argv, const char *program_name, bool forwarding);

// Opens the machine-code file and the report (standard output when
// `out_name` is null), writes the report, and closes it. Returns 1 when a file
// cannot be opened (message on standard output) or the report could not be
// written (message on standard error), else 0.
int simulate(const char *hex_name, const char *out_name, bool forwarding);

// The report itself, from an open machine-code file, read once (it may be a
// pipe): the reference run, then the pipeline run from the same start.
// Range messages and forwarding log lines go to `messages`. Returns the
// simulation, kept until the next call.
const Simulation &report_program(std::FILE *input, const char *hex_name, bool forwarding,
                                 std::FILE *out, std::FILE *messages);

#endif
