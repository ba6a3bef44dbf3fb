// tavrin-check: does the hardware's table agree with the pipeline model?
#ifndef CHECKER_DRIVER_H
#define CHECKER_DRIVER_H

// The whole program; returns the exit status (0 same, 1 differs, 2 trouble)
// and never ends the process, so tests and the fuzz target run it in-process.
int check_main(int argc, char **argv);

#endif
