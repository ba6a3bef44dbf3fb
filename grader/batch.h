// Grading every submission, each in a process of its own.
//
// A submission may loop, hold a 100 MB file or bring a bound down, and the
// assembler keeps its tables in the process's state: so each is graded in a
// child forked from the grader (no exec: the child runs the same code),
// bounded in CPU time, address space and file size by setrlimit and, when it
// is blocked, in wall time by the parent, writing its files into a staging
// folder beside OUT/NAME/ (staging.h) and its verdict through a pipe. A child
// that is stopped gets a verdict saying why; the batch goes on. Up to `jobs`
// children run at once, and each dies with the grader.
#ifndef GRADER_BATCH_H
#define GRADER_BATCH_H

#include "grader/grade_one.h"
#include "grader/stop_signals.h"
#include "grader/submissions.h"
#include "grader/verdict.h"

#include <functional>
#include <string>
#include <vector>

struct BatchLimits {
    int jobs;       // children at once
    int seconds;    // of CPU time, each child; ten times as much of wall time
    long memory_mb; // of a child's address space
    bool progress;  // a progress line on standard error
};

struct BatchPlace {
    int out;                    // the output folder's descriptor
    const StopSignals *signals; // held by the caller; their descriptor is watched
    // Called as each submission's verdict is known, with its index: its
    // staging folder (staged[index], empty when none could be made) holds
    // every file the child wrote.
    std::function<void(std::size_t)> ready;
};

// Grades `students`, one verdict and one staging folder each, in their order.
// Returns 0, or the stop signal that ended the batch: its children killed
// and every staging folder it made removed.
int grade_batch(const GradeRequest &request, const std::vector<Submission> &students,
                const BatchPlace &place, const BatchLimits &limits, std::vector<Verdict> &verdicts,
                std::vector<std::string> &staged);

#endif
