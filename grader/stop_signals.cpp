/*
 * Blocks the stop signals and polls them through a signalfd, until the earlier mask is restored or
 * the program ends by the signal itself.
 */
#include "grader/stop_signals.h"

#include <cstdlib>
#include <initializer_list>
#include <sys/signalfd.h>
#include <unistd.h>

void hold_stop_signals(StopSignals &signals) {
    sigemptyset(&signals.held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals.held, signal);
    // Blocked first: otherwise the default action would end the program before the descriptor
    // could be read.
    sigprocmask(SIG_BLOCK, &signals.held, &signals.previous);
    signals.descriptor = signalfd(-1, &signals.held, SFD_NONBLOCK | SFD_CLOEXEC);
}

int stop_signal_read(const StopSignals &signals) {
    signalfd_siginfo info;
    if (signals.descriptor < 0 || read(signals.descriptor, &info, sizeof info) != sizeof info)
        return 0;
    return static_cast<int>(info.ssi_signo);
}

void release_stop_signals(StopSignals &signals) {
    if (signals.descriptor >= 0) close(signals.descriptor);
    signals.descriptor = -1;
    sigprocmask(SIG_SETMASK, &signals.previous, nullptr);
}

void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // A raise while the signal is blocked would only leave it pending.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}
