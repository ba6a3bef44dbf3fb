/*
 * Grades each submission in a forked child of its own, so that a crash or an endless run costs
 * that one verdict and not the batch. The child bounds its own resources, grades inside its output
 * folder and sends the serialized verdict through a pipe. The parent keeps up to `limits.jobs`
 * children going, gathers their records with poll, kills those past their deadline and reaps each
 * before it reads the verdict. Results are stored by the submission's index, so the order in which
 * children finish does not matter.
 */
#include "batch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The parent's view of one running child; `record` grows with each read until the pipe ends.
struct Child {
    std::size_t index; // of the submission
    pid_t pid;
    int pipe; // the read end; -1 once at its end
    std::string record;
    Clock::time_point deadline;
    bool timed_out = false;
};

// Whether `name` is a temporary beside one of the grader's files, of any
// process, left behind when a child was stopped while it wrote: the output
// writer's ".tavrin-PID-N" (where the system names a new file at once), or
// an older "NAME.PID.N" or ".NAME.PID.N".
bool is_temporary(const std::string &name) {
    // The rest must be two numbers with one dash between: ".tavrin-412-3" matches, ".tavrin-412"
    // and ".tavrin-4-1-2" do not.
    const std::string writer = ".tavrin-";
    if (name.compare(0, writer.size(), writer) == 0) {
        std::string rest = name.substr(writer.size());
        std::size_t dash = rest.find('-');
        if (dash != std::string::npos && dash > 0 && dash + 1 < rest.size() &&
            rest.find_first_not_of("0123456789-") == std::string::npos &&
            rest.find('-', dash + 1) == std::string::npos)
            return true;
    }
    for (const char *const *file = SUBMISSION_FILES; *file != nullptr; ++file) {
        for (const std::string &stem : {std::string(*file) + ".", "." + std::string(*file) + "."}) {
            if (name.compare(0, stem.size(), stem) != 0) continue;
            // The same test with a dot: "412.3" after the stem matches, while "412" and "4.1.2" do
            // not, so other files with a similar beginning are kept.
            std::string rest = name.substr(stem.size());
            std::size_t dot = rest.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) continue;
            if (rest.find_first_not_of("0123456789.") == std::string::npos &&
                rest.find('.', dot + 1) == std::string::npos)
                return true;
        }
    }
    return false;
}

void remove_temporaries(const std::string &folder) {
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    // The names are gathered first and removed after the scan, so the folder does not change while
    // it is being read.
    std::vector<std::string> names;
    while (dirent *entry = readdir(dir))
        if (is_temporary(entry->d_name)) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string &name : names)
        unlink((folder + "/" + name).c_str());
}

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit limit {
        soft, hard
    };
    setrlimit(resource, &limit);
}

// Runs in the child and leaves through _exit, so stream buffers and exit handlers inherited from
// the parent are not run a second time.
[[noreturn]] void run_child(const GradeRequest &request, const Submission &student,
                            const std::string &folder, const BatchLimits &limits, int pipe) {
    // With 10 seconds, SIGXCPU comes after 10 s of processor time and the hard limit ends the
    // process at 11. The soft limit's signal is what lets finish() name the time bound.
    set_limit(RLIMIT_CPU, static_cast<rlim_t>(limits.seconds),
              static_cast<rlim_t>(limits.seconds) + 1);
    set_limit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.megabytes) << 20,
              static_cast<rlim_t>(limits.megabytes) << 20);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow memory needs terabytes of address space.
    set_limit(RLIMIT_AS, static_cast<rlim_t>(limits.memory_mb) << 20,
              static_cast<rlim_t>(limits.memory_mb) << 20);
#endif
    set_limit(RLIMIT_CORE, 0, 0);
    Verdict verdict;
    // From here on relative paths resolve inside the submission's folder.
    if (chdir(folder.c_str()) == 0) {
        grade_submission(request, student, verdict);
    } else {
        verdict.outcome = OUTCOME_STOPPED;
        verdict.problem =
            std::string("not graded: its output folder cannot be entered: ") + std::strerror(errno);
    }
    std::string record = serialize(verdict);
    // A pipe may take a long record in pieces, so the rest is written again from `at`. Any error
    // but an interruption ends with status 3, which finish() reports as no verdict.
    for (std::size_t at = 0; at < record.size();) {
        ssize_t n = write(pipe, record.data() + at, record.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        at += static_cast<std::size_t>(n);
    }
    _exit(0);
}

// The verdict of a child that ended: its record, or why there is none.
void finish(Child &child, int status, const BatchLimits &limits, Verdict &verdict) {
    // A record counts only after a normal exit with status 0, so one cut short is not taken for a
    // verdict. The reset that follows clears whatever a failed deserialize may have filled in.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && deserialize(child.record, verdict)) return;
    verdict = Verdict{};
    verdict.outcome = OUTCOME_STOPPED;
    std::string seconds = std::to_string(limits.seconds);
    int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Tested first because the parent's own SIGKILL would otherwise be worded as a crash or lack
    // of memory.
    if (child.timed_out || signal == SIGXCPU)
        verdict.problem = "stopped: still running after " + seconds + " s (the time bound)";
    else if (signal == SIGXFSZ)
        verdict.problem = "stopped: it wrote a file beyond " + std::to_string(limits.megabytes) +
                          " MB (the file-size bound)";
    else if (signal != 0)
        verdict.problem = std::string("stopped: the grading process ended on signal ") +
                          std::to_string(signal) + " (" + strsignal(signal) +
                          "), out of memory past " + std::to_string(limits.memory_mb) +
                          " MB or crashed";
    else
        verdict.problem = "stopped: the grading process ended with status " +
                          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                          " and no verdict";
}

// The carriage return rewrites the same terminal line; the line break comes with the last
// submission.
void show_progress(std::size_t done, std::size_t total) {
    std::fprintf(stderr, "\rtavrin-grade: %zu of %zu graded", done, total);
    if (done == total) std::fputs("\n", stderr);
    std::fflush(stderr);
}

} // namespace

bool prepare_submission_folder(const std::string &folder, std::string &trouble) {
    struct stat status;
    // lstat does not follow links, so a link by this name is refused even when it leads to a
    // folder.
    if (lstat(folder.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            trouble = "not graded: the output folder holds another file (not a folder) by its name";
            return false;
        }
    } else if (mkdir(folder.c_str(), 0777) != 0) {
        trouble =
            std::string("not graded: its output folder cannot be made: ") + std::strerror(errno);
        return false;
    }
    // Clears an earlier run's results, so that they cannot pass for this one's; other files in a
    // reused folder stay.
    for (const char *const *name = SUBMISSION_FILES; *name != nullptr; ++name)
        unlink((folder + "/" + *name).c_str());
    remove_temporaries(folder);
    return true;
}

// Needs `limits.jobs` of at least 1, as the loop ends when every submission is counted in `done`.
// Those that cannot be started are counted at once, with the reason as their verdict.
void grade_batch(const GradeRequest &request, const std::vector<Submission> &students,
                 const std::string &out, const BatchLimits &limits,
                 std::vector<Verdict> &verdicts) {
    verdicts.assign(students.size(), Verdict{});
    std::vector<Child> running;
    std::size_t next = 0, done = 0;
    if (limits.progress && !students.empty()) show_progress(0, students.size());
    while (done < students.size()) {
        while (next < students.size() && static_cast<int>(running.size()) < limits.jobs) {
            std::size_t index = next++;
            std::string folder = out + "/" + students[index].name;
            std::string trouble;
            int ends[2];
            if (!prepare_submission_folder(folder, trouble) || pipe(ends) != 0) {
                verdicts[index].outcome = OUTCOME_STOPPED;
                // An empty `trouble` means the folder was ready and pipe() failed, so errno holds
                // the reason.
                verdicts[index].problem =
                    trouble.empty() ? std::string("not graded: ") + std::strerror(errno) : trouble;
                ++done;
                continue;
            }
            // Text still buffered at the fork would be copied into the child and could be written
            // twice.
            std::fflush(stdout);
            std::fflush(stderr);
            pid_t pid = fork();
            if (pid == 0) {
                close(ends[0]);
                for (const Child &other : running)
                    close(other.pipe);
                run_child(request, students[index], folder, limits, ends[1]);
            }
            // The parent must give up its write end before it forks again: while any process holds
            // one open, read() does not report the end of the pipe.
            close(ends[1]);
            if (pid < 0) {
                close(ends[0]);
                verdicts[index].outcome = OUTCOME_STOPPED;
                verdicts[index].problem = std::string("not graded: ") + std::strerror(errno);
                ++done;
                continue;
            }
            fcntl(ends[0], F_SETFD, FD_CLOEXEC);
            // The deadline is elapsed time, one second beyond the processor limit: a busy child is
            // normally stopped by its own limit, and one that merely waits is killed here.
            running.push_back(
                {index, pid, ends[0], "", Clock::now() + std::chrono::seconds(limits.seconds + 1)});
        }
        if (running.empty()) continue;
        // watched[k] belongs to running[k]; both are built in the same order and erased together.
        std::vector<pollfd> watched;
        for (const Child &child : running)
            watched.push_back({child.pipe, POLLIN, 0});
        Clock::time_point now = Clock::now(), soonest = running.front().deadline;
        for (const Child &child : running)
            soonest = std::min(soonest, child.deadline);
        // The cast drops part of a millisecond, so one is added to avoid waking just before the
        // deadline: 250.7 ms left waits 251. A deadline already past waits 1.
        long wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count();
        int ready = poll(watched.data(), watched.size(), static_cast<int>(std::max(0L, wait) + 1));
        if (ready < 0 && errno != EINTR) break;
        now = Clock::now();
        for (std::size_t k = 0; k < running.size();) {
            Child &child = running[k];
            bool ended = false;
            // A hang-up sets revents as well, and read() then returns 0 once the data is drained.
            // One block is taken per round, so a longer record arrives over several.
            if (watched[k].revents != 0) {
                char block[65536];
                ssize_t n = read(child.pipe, block, sizeof block);
                if (n > 0)
                    child.record.append(block, static_cast<std::size_t>(n));
                else if (n == 0 || errno != EINTR)
                    ended = true;
            }
            if (!ended && now >= child.deadline) {
                kill(child.pid, SIGKILL);
                child.timed_out = true;
                ended = true;
            }
            if (!ended) {
                ++k;
                continue;
            }
            close(child.pipe);
            int status = 0;
            // The status is needed for the verdict, and waiting also releases the ended process;
            // an interrupted wait is taken up again.
            while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            finish(child, status, limits, verdicts[child.index]);
            // A child stopped while it wrote leaves its temporary behind.
            if (verdicts[child.index].outcome == OUTCOME_STOPPED)
                remove_temporaries(out + "/" + students[child.index].name);
            ++done;
            if (limits.progress) show_progress(done, students.size());
            // `child` refers into this vector, so its uses come before the erase. The next child
            // moves into place k, which is why k does not advance.
            running.erase(running.begin() + static_cast<long>(k));
            watched.erase(watched.begin() + static_cast<long>(k));
        }
    }
}
