// Grading one submission, from its files to its verdict, with the existing
// programs' code: the assembler, both models with the explanation and the
// summary, and the checker. Run in a process of its own (batch.h): the
// assembler keeps its tables in the process's state, and a submission may
// bring a bound down.
//
// The files it writes go into the current folder (the submission's own in
// the output folder), each whole or not at all:
//   program.hex           the machine code graded (assembled, or handed in)
//   assembler.txt         what the assembler said (--where), when it stopped or warned
//   program.lst           the listing, as assembler --listing writes it
//   report.html           the report with its explanation, as tavrin --explain --listing writes it
//   summary.json          the summary, as tavrin --summary --listing writes it
//   report-fwd.html, summary-fwd.json   the same of the forwarding build
//   check.html, check-fwd.html          the checker's page of the hardware table
//   check.txt, check-fwd.txt            what the checker said (given the listing too)
#ifndef GRADER_GRADE_ONE_H
#define GRADER_GRADE_ONE_H

#include "checker/options.h"
#include "grader/expectations.h"
#include "grader/submissions.h"
#include "grader/verdict.h"

#include <string>
#include <vector>

struct GradeRequest {
    std::string folder; // the submissions folder, absolute
    std::vector<Expected> expectations;
    std::vector<bool> builds; // forwarding, for each pipeline build run
    // The checker's alignment and grid, as the grader's command line gave
    // them (read_alignment); its files are the submission's.
    CheckOptions hardware;
};

// Every file name grade_submission may write, so that an earlier run's are
// cleared first.
extern const char *const SUBMISSION_FILES[];

void grade_submission(const GradeRequest &request, const Submission &student, Verdict &verdict);

// The file names of the build with forwarding `forwarding`: "report.html" or
// "report-fwd.html" from "report" and "html".
std::string build_file(const char *stem, bool forwarding, const char *extension);

#endif
