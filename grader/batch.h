// Grading every submission, each in a process of its own.
//
// A submission may loop, hold a 100 MB file or bring a bound down, and the
// assembler keeps its tables in the process's state: so each is graded in a
// child forked from the grader (no exec: the child runs the same code),
// bounded in CPU time, address space and file size by setrlimit and in wall
// time by the parent, writing its files into OUT/NAME/ and its verdict
// through a pipe. A child that is stopped gets a verdict saying why; the
// batch goes on. Up to `jobs` children run at once.
#ifndef GRADER_BATCH_H
#define GRADER_BATCH_H

#include "grade_one.h"
#include "submissions.h"
#include "verdict.h"

#include <string>
#include <vector>

struct BatchLimits {
    int jobs;       // children at once
    int seconds;    // of wall time and of CPU time, each child
    long megabytes; // of any file a child writes
    long memory_mb; // of a child's address space
    bool progress;  // a progress line on standard error
};

// A submission's folder in the output folder, made or with an earlier run's
// files cleared; false, with the reason, when there is no such folder to
// write into (another file holds its name).
bool prepare_submission_folder(const std::string &folder, std::string &trouble);

// Grades `students` with the output folder `out` (absolute), one verdict each,
// in their order.
void grade_batch(const GradeRequest &request, const std::vector<Submission> &students,
                 const std::string &out, const BatchLimits &limits, std::vector<Verdict> &verdicts);

#endif
