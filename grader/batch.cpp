/*
 * Forks a child for each submission that can be started, keeps up to the job limit running at
 * once, and turns what comes back through the pipe, or the way the child ended, into a verdict.
 * One loop in the parent fills free places, sleeps in poll until a pipe, the stop-signal
 * descriptor or the nearest deadline wakes it, then reads, kills and reaps. Results are stored by
 * the submission's index, so they keep the students' order whichever child ends first. The
 * processor and memory bounds are worked out once before the first fork, so the child sets the
 * same numbers that the parent names in a verdict.
 */
#include "grader/batch.h"

#include "grader/file_bound.h"
#include "grader/staging.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A running child as the parent tracks it. The parent owns the pipe's read end and must reap the
// pid; the record grows piece by piece, since one read may return only part of it.
struct Child {
    std::size_t index; // of the submission
    pid_t pid;
    int pipe; // the read end
    std::string record;
    // Wall-clock time, for a child that sleeps or blocks and so uses no processor time for
    // RLIMIT_CPU to count.
    Clock::time_point deadline;
    // Set when the parent sent SIGKILL itself, so that finish can tell that kill from the kernel's
    // at the hard processor limit.
    bool timed_out = false;
};

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit limit {
        soft, hard
    };
    setrlimit(resource, &limit);
}

// A bound of a child: the grader's own, or a lower one the grader was
// started under (a shell's ulimit), which the child keeps rather than lifts.
struct Bound {
    rlim_t soft, hard;
    bool inherited; // the soft bound is below the grader's own
};

Bound bound_in_force(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit now {
        // Unlimited to begin with, so that a failed getrlimit leaves the grader's own bounds in
        // force.
        RLIM_INFINITY, RLIM_INFINITY
    };
    getrlimit(resource, &now);
    // With own bounds of 10 and 11 s and a shell's soft limit of 4 s under an unlimited hard one,
    // this gives 4 and 11, and inherited becomes true.
    Bound bound{std::min(soft, now.rlim_cur), std::min(hard, now.rlim_max), false};
    bound.soft = std::min(bound.soft, bound.hard);
    bound.inherited = bound.soft < soft;
    return bound;
}

// The processor time and address space of each child; the same in the
// grader, which names them in a verdict, as in the child, which sets them.
struct ChildBounds {
    Bound seconds, bytes;
};

ChildBounds child_bounds(const BatchLimits &limits) {
    rlim_t seconds = static_cast<rlim_t>(limits.seconds);
    rlim_t bytes = static_cast<rlim_t>(limits.memory_mb) << 20;
    // The hard processor limit lies one second above the soft one: SIGXCPU comes at the soft
    // limit, SIGKILL at the hard one if the child still runs. Address space has no such step, as
    // passing it fails an allocation instead of sending a signal.
    return {bound_in_force(RLIMIT_CPU, seconds, seconds + 1),
            bound_in_force(RLIMIT_AS, bytes, bytes)};
}

// The child's whole life. It leaves by _exit, so it never falls back into the parent's loop and
// never flushes stdio buffers or runs exit handlers copied from the parent.
[[noreturn]] void run_child(const GradeRequest &request, const Submission &student, int folder,
                            const ChildBounds &bounds, int pipe, pid_t parent) {
    // Dies with the grader, even of KILL; a grader gone before this ran is seen here.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(3);
    set_limit(RLIMIT_CPU, bounds.seconds.soft, bounds.seconds.hard);
    set_limit(RLIMIT_FSIZE, static_cast<rlim_t>(FILE_BOUND_MIB) << 20,
              static_cast<rlim_t>(FILE_BOUND_MIB) << 20);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow memory needs terabytes of address space.
    set_limit(RLIMIT_AS, bounds.bytes.soft, bounds.bytes.hard);
#endif
    // A crash could otherwise leave a core file in the working folder, which by then is the
    // staging folder.
    set_limit(RLIMIT_CORE, 0, 0);
    // A file past the bound fails its write, and the writer names it (whole_file.h).
    std::signal(SIGXFSZ, SIG_IGN);
    Verdict verdict;
    // Relative names now lead into the staging folder. Grading must not go on when this fails, or
    // the files would land wherever the grader was started.
    if (fchdir(folder) == 0) {
        grade_submission(request, student, verdict);
    } else {
        verdict.outcome = OUTCOME_STOPPED;
        verdict.problem =
            std::string("not graded: its output folder cannot be entered: ") + std::strerror(errno);
    }
    std::string record = serialize(verdict);
    // A write may take only part of the record or be interrupted, so the loop goes on from where
    // it got to. A failed write ends with status 3, which keeps finish from accepting a cut
    // record.
    for (std::size_t at = 0; at < record.size();) {
        ssize_t n = write(pipe, record.data() + at, record.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        at += static_cast<std::size_t>(n);
    }
    _exit(0);
}

// The verdict of a child that ended: its record, or why there is none.
void finish(Child &child, int status, const rusage &used, const BatchLimits &limits,
            const ChildBounds &bounds, Verdict &verdict) {
    // A record counts only with exit status 0, since a child killed halfway may have sent just a
    // part of it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && deserialize(child.record, verdict)) return;
    verdict = Verdict{};
    verdict.outcome = OUTCOME_STOPPED;
    // Each bound as it was in force: a lower one the grader was started
    // under is named as such.
    const std::string below = "the limit the grader was started under, below its ";
    std::string seconds = std::to_string(bounds.seconds.soft) + " s of processor time (";
    if (bounds.seconds.inherited)
        seconds += below + "time bound of " + std::to_string(limits.seconds) + " s)";
    else
        seconds += "the time bound)";
    std::string memory = std::to_string(bounds.bytes.soft >> 20) + " MB";
    if (bounds.bytes.inherited)
        memory += " (" + below + "own " + std::to_string(limits.memory_mb) + " MB)";
    int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // User and system time together, which is what RLIMIT_CPU counts.
    double cpu = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                 static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    std::string grown = WIFEXITED(status) ? file_at_bound(WEXITSTATUS(status)) : "";
    // The order of these cases matters. A SIGKILL the parent did not send, with the processor time
    // at the soft bound, is read as the hard limit; with less time used it falls through to the
    // signal case. For a bound of 10 s, a kill after 11 s is reported as time, one after 2 s as
    // memory or a crash.
    if (signal == SIGXCPU ||
        (signal == SIGKILL && !child.timed_out && cpu >= static_cast<double>(bounds.seconds.soft)))
        verdict.problem = "stopped: still running after " + seconds;
    else if (child.timed_out)
        verdict.problem = "stopped: blocked, still running after " +
                          std::to_string(10L * limits.seconds) +
                          " s of wall-clock time (ten times the time bound)";
    else if (!grown.empty())
        verdict.problem = "stopped: " + grown +
                          ", a file the grader writes of the submission, grew beyond " +
                          std::to_string(FILE_BOUND_MIB) + " MiB (the bound of the grader's files)";
    else if (signal != 0)
        verdict.problem = std::string("stopped: the grading process ended on signal ") +
                          std::to_string(signal) + " (" + strsignal(signal) +
                          "), out of memory past " + memory + " or crashed";
    else
        verdict.problem = "stopped: the grading process ended with status " +
                          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                          " and no verdict";
}

// A file handed in beyond the input bound: the verdict, and true.
bool beyond_input_bound(const GradeRequest &request, const Submission &student, Verdict &verdict) {
    for (const std::string *path : {&student.source, &student.hex, &student.table}) {
        struct stat status;
        // Files that are not named, cannot be examined or are exactly at the bound are passed over
        // here and left to the grading itself.
        if (path->empty() || stat((request.folder + "/" + *path).c_str(), &status) != 0 ||
            status.st_size <= (static_cast<off_t>(INPUT_BOUND_MIB) << 20))
            continue;
        verdict = Verdict{};
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.has_source = !student.source.empty();
        verdict.problem = "no program: " + *path + " holds more than " +
                          std::to_string(INPUT_BOUND_MIB) + " MiB (the bound of a file handed in)";
        return true;
    }
    return false;
}

// The carriage return redraws the same line; the newline comes only with the last submission, so a
// batch cut short has to end the line itself.
void show_progress(std::size_t done, std::size_t total) {
    std::fprintf(stderr, "\rtavrin-grade: %zu of %zu graded", done, total);
    if (done == total) std::fputs("\n", stderr);
    std::fflush(stderr);
}

} // namespace

// Each index taken from the queue is settled once: at once when no child can be started or the
// input is too large, otherwise after its child is reaped. The loop ends when as many are settled
// as there are students.
int grade_batch(const GradeRequest &request, const std::vector<Submission> &students,
                const BatchPlace &place, const BatchLimits &limits, std::vector<Verdict> &verdicts,
                std::vector<std::string> &staged) {
    // Both are at full size from the start because the caller's callback reads them by index while
    // other children still run.
    verdicts.assign(students.size(), Verdict{});
    staged.assign(students.size(), "");
    std::vector<Child> running;
    std::size_t next = 0, done = 0;
    int stopped_by = 0;
    pid_t self = getpid();
    const ChildBounds bounds = child_bounds(limits);
    auto settled = [&](std::size_t index) {
        ++done;
        if (limits.progress) show_progress(done, students.size());
        if (place.ready) place.ready(index);
    };
    if (limits.progress && !students.empty()) show_progress(0, students.size());
    while (done < students.size() && stopped_by == 0) {
        while (next < students.size() && static_cast<int>(running.size()) < limits.jobs) {
            std::size_t index = next++;
            std::string name = staging_name(index), trouble;
            if (!make_staging(place.out, name, trouble)) {
                verdicts[index].outcome = OUTCOME_STOPPED;
                verdicts[index].problem = trouble;
                settled(index);
                continue;
            }
            // Recorded before the size check, so that a submission refused there still has a
            // folder for its results.
            staged[index] = name;
            if (beyond_input_bound(request, students[index], verdicts[index])) {
                settled(index);
                continue;
            }
            int folder = open_folder(place.out, name);
            int ends[2] = {-1, -1};
            if (folder < 0 || pipe(ends) != 0) {
                verdicts[index].outcome = OUTCOME_STOPPED;
                verdicts[index].problem = std::string("not graded: ") + std::strerror(errno);
                if (folder >= 0) close(folder);
                settled(index);
                continue;
            }
            // Text still buffered would be copied by the fork and could come out twice.
            std::fflush(stdout);
            std::fflush(stderr);
            pid_t pid = fork();
            if (pid == 0) {
                close(ends[0]);
                if (place.signals->descriptor >= 0) close(place.signals->descriptor);
                // These read ends came along with the fork. Held open here, they would keep a
                // sibling's pipe alive after the grader is gone, and its write could block instead
                // of failing.
                for (const Child &other : running)
                    close(other.pipe);
                run_child(request, students[index], folder, bounds, ends[1], self);
            }
            // The parent sees end of file only when no process holds the write end, so its own
            // copy must go, and before the next fork hands it to another child.
            close(ends[1]);
            close(folder);
            if (pid < 0) {
                close(ends[0]);
                verdicts[index].outcome = OUTCOME_STOPPED;
                verdicts[index].problem = std::string("not graded: ") + std::strerror(errno);
                settled(index);
                continue;
            }
            fcntl(ends[0], F_SETFD, FD_CLOEXEC);
            running.push_back({index, pid, ends[0], "",
                               Clock::now() + std::chrono::seconds(10L * limits.seconds)});
        }
        // Nothing was started that is still running, so there is nothing to poll; the outer
        // condition decides whether to go on.
        if (running.empty()) continue;
        std::vector<pollfd> watched;
        // watched[k] belongs to running[k], with the stop-signal descriptor last. The erasures
        // below take from both to keep them in step.
        for (const Child &child : running)
            watched.push_back({child.pipe, POLLIN, 0});
        watched.push_back({place.signals->descriptor, POLLIN, 0});
        Clock::time_point now = Clock::now(), soonest = running.front().deadline;
        for (const Child &child : running)
            soonest = std::min(soonest, child.deadline);
        // The cast drops fractions of a millisecond; the one added below keeps poll from waking
        // just short of the deadline and going round again. A deadline already past waits 1 ms.
        long wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count();
        int ready = poll(watched.data(), watched.size(), static_cast<int>(std::max(0L, wait) + 1));
        if (ready < 0 && errno != EINTR) break;
        if ((stopped_by = stop_signal_read(*place.signals)) != 0) break;
        now = Clock::now();
        for (std::size_t k = 0; k < running.size();) {
            Child &child = running[k];
            bool ended = false;
            // A hang-up without data counts too: read then returns 0, the sign that the child is
            // finished. A record longer than the block takes several rounds.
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
            // The place k is passed only when its child stays; after an erasure the next child has
            // moved into it.
            if (!ended) {
                ++k;
                continue;
            }
            close(child.pipe);
            int status = 0;
            rusage used{};
            // wait4 also returns the processor time that finish needs to tell the causes apart.
            while (wait4(child.pid, &status, 0, &used) < 0 && errno == EINTR) {
            }
            // Copied because child refers into running, and the erasure below ends that
            // reference's use.
            std::size_t index = child.index;
            finish(child, status, used, limits, bounds, verdicts[index]);
            // Done before settled, so that it cannot touch what the callback then writes into the
            // folder.
            if (verdicts[index].outcome == OUTCOME_STOPPED) clear_strays(place.out, staged[index]);
            running.erase(running.begin() + static_cast<long>(k));
            watched.erase(watched.begin() + static_cast<long>(k));
            settled(index);
        }
    }
    // Children are left here only after a break out of the loop. They are reaped before the
    // folders are removed, so that none is still writing into one.
    for (Child &child : running) {
        kill(child.pid, SIGKILL);
        close(child.pipe);
        while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (stopped_by != 0) {
        if (limits.progress) std::fputs("\n", stderr);
        for (std::string &name : staged)
            if (!name.empty()) clear_folder(place.out, name);
    }
    return stopped_by;
}
