// The assembler's driver: the command line, the files, and the two passes.
//
//   assembler [--where] [--listing FILE] <assembly-code-file> <machine-code-file>
//
// Every failure ends the run with one message on standard error and status
// 1; a successful run writes nothing but the machine-code file.
#ifndef ASSEMBLER_DRIVER_H
#define ASSEMBLER_DRIVER_H

#include <cstdio>

// Assembles the source read from `source` (which must be seekable: it is read
// twice) into machine code on `output`. On failure writes the message on
// `messages` and returns 1, else returns 0. The names are the files' names for
// messages. With `where`, an error of the source is followed by where it is
// (where.h). With `listing`, the listing (listing.h) is written on it, named
// `listing_name` in messages. Leaves the streams open; `output` is flushed.
int assemble(std::FILE *source, const char *source_name, std::FILE *output, const char *output_name,
             std::FILE *messages, bool where = false, std::FILE *listing = nullptr,
             const char *listing_name = nullptr);

// The whole program: returns the exit status. `program_name` is what --help
// and --version call it.
int assembler_main(int argc, char **argv, const char *program_name);

#endif
