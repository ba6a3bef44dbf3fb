// Runs commands several times, interleaved, and reports for each the median
// of its runs' wall times and of their peak resident set sizes.
//
// usage: measure [-n RUNS] [-w WARMUPS] COMMAND [:: COMMAND]...
//        COMMAND is [-o FILE] [-i FILE] [-e FILE] [-r FILE]... PROGRAM [ARG]...
//
// Every command reads standard input from -i (default /dev/null) and writes
// standard output to -o (default /dev/null); standard error goes to -e or
// stays where it is. Each -r FILE is removed before every run, outside the
// timed span, so that the run writes it anew rather than over the last run's
// file. The commands take turns, run after run, so that a change
// in the machine's load during the measurement falls on all of them alike;
// WARMUPS untimed turns come first (default 1) to fill the page cache.
// One line per command on standard output: "SECONDS KIB", the two medians.
// A run that does not exit with status 0 ends the measurement with status 1.
//
// The peak resident set size comes from wait4. The kernel counts into it the
// pages the child held before it replaced itself with the program: with fork
// these are the few that this process has written, under 300 KiB, the floor
// of every figure. For a dynamically linked program the kernel's count varies
// by some dozen pages from run to run; the median steadies it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    const char *input = "/dev/null";
    const char *output = "/dev/null";
    const char *error = nullptr; // null: inherited
    std::vector<const char *> removed;
    std::vector<char *> argv; // ends with a null pointer
    std::vector<double> seconds;
    std::vector<double> peak_kib;
};

void usage() {
    std::fputs("usage: measure [-n RUNS] [-w WARMUPS] COMMAND [:: COMMAND]...\n"
               "       COMMAND is [-o FILE] [-i FILE] [-e FILE] [-r FILE]... PROGRAM [ARG]...\n",
               stderr);
    std::exit(2);
}

int count_argument(const char *text) {
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 100000) usage();
    return static_cast<int>(value);
}

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Opens `path` as descriptor `target` in the child; false on failure.
bool redirect(int target, const char *path, int flags) {
    int fd = open(path, flags, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "measure: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    if (fd != target) {
        dup2(fd, target);
        close(fd);
    }
    return true;
}

// Runs `command` once; returns false, after saying why, when it failed.
bool run_once(Command &command, bool timed) {
    for (const char *path : command.removed) {
        if (unlink(path) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "measure: cannot remove %s: %s\n", path, std::strerror(errno));
            return false;
        }
    }
    std::fflush(stdout);
    double started = now();
    // fork, not vfork or posix_spawn: the child then starts from a copy of
    // this process's few written pages, not from all of its mapped memory,
    // and the peak that wait4 reports is the program's own.
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("measure: fork");
        return false;
    }
    if (pid == 0) {
        // Without address-space randomisation a program's peak is the same
        // from run to run, to the page; the program's work is unchanged.
        personality(ADDR_NO_RANDOMIZE);
        const int written = O_WRONLY | O_CREAT | O_TRUNC;
        if (!redirect(0, command.input, O_RDONLY) || !redirect(1, command.output, written) ||
            (command.error != nullptr && !redirect(2, command.error, written)))
            _exit(127);
        execvp(command.argv[0], command.argv.data());
        std::fprintf(stderr, "measure: cannot run %s: %s\n", command.argv[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage_of_child{};
    while (wait4(pid, &status, 0, &usage_of_child) < 0) {
        if (errno != EINTR) {
            std::perror("measure: wait4");
            return false;
        }
    }
    double elapsed = now() - started;

    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "measure: %s ended by signal %d\n", command.argv[0], WTERMSIG(status));
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s exited with status %d\n", command.argv[0],
                     WEXITSTATUS(status));
        return false;
    }
    if (timed) {
        command.seconds.push_back(elapsed);
        command.peak_kib.push_back(static_cast<double>(usage_of_child.ru_maxrss));
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5;
    int warmups = 1;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "-n") == 0)
            runs = count_argument(argv[i + 1]);
        else if (std::strcmp(argv[i], "-w") == 0)
            warmups = count_argument(argv[i + 1]);
        else
            break;
    }
    if (runs < 1) usage();

    std::vector<Command> commands;
    while (i < argc) {
        Command command;
        for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
            if (std::strcmp(argv[i], "-i") == 0)
                command.input = argv[i + 1];
            else if (std::strcmp(argv[i], "-o") == 0)
                command.output = argv[i + 1];
            else if (std::strcmp(argv[i], "-e") == 0)
                command.error = argv[i + 1];
            else if (std::strcmp(argv[i], "-r") == 0)
                command.removed.push_back(argv[i + 1]);
            else
                usage();
        }
        for (; i < argc && std::strcmp(argv[i], "::") != 0; ++i)
            command.argv.push_back(argv[i]);
        if (command.argv.empty()) usage();
        command.argv.push_back(nullptr);
        commands.push_back(command);
        if (i < argc) ++i; // the separator
    }
    if (commands.empty()) usage();

    for (int turn = 0; turn < warmups + runs; ++turn)
        for (Command &command : commands)
            if (!run_once(command, turn >= warmups)) return 1;

    for (const Command &command : commands)
        std::printf("%.6f %.0f\n", median(command.seconds), median(command.peak_kib));
    return 0;
}
