// The assembler's driver: the command line and the files around a run
// (assemble.h).
//
//   assembler [--where] [--listing FILE] <assembly-code-file> <machine-code-file>
//
// Every failure ends the run with one message on standard error and status
// 1; a successful run writes nothing but the machine-code file.
#ifndef ASSEMBLER_DRIVER_H
#define ASSEMBLER_DRIVER_H

// The whole program: returns the exit status. `program_name` is what --help
// and --version call it.
int assembler_main(int argc, char **argv, const char *program_name);

#endif
