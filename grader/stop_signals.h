// The signals that stop a run (SIGINT, SIGTERM, SIGHUP): held back from the
// start of the batch to its end and read through a descriptor, so that the
// grader, stopped, ends its children and removes what it made before it
// ends, leaving the last run's results as they were.
#ifndef GRADER_STOP_SIGNALS_H
#define GRADER_STOP_SIGNALS_H

#include <csignal>

struct StopSignals {
    sigset_t held;     // the stop signals
    sigset_t previous; // the mask before: the children's
    int descriptor;    // a signalfd reading them; -1 when there is none
};

// Holds the stop signals back; they are read from `signals.descriptor`.
void hold_stop_signals(StopSignals &signals);

// The signal that came, or 0.
int stop_signal_read(const StopSignals &signals);

// Lets them through again; one that came in the meantime ends the program as
// it would have (after the program finished what it had to).
void release_stop_signals(StopSignals &signals);

// Ends the program as `signal` ends it by default.
[[noreturn]] void end_by_signal(int signal);

#endif
