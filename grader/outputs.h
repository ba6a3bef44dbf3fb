// The batch's outputs in the output folder, each written whole or not at all:
//   index.html        the class page: a row per submission, links to its files
//   grades.csv        the same columns, a row per submission, with a header
//   NAME/results.json the autograder's results of one submission
#ifndef GRADER_OUTPUTS_H
#define GRADER_OUTPUTS_H

#include "grader/expectations.h"
#include "grader/submissions.h"
#include "grader/verdict.h"

#include <string>
#include <vector>

struct ClassRun {
    std::string answer; // what --answer named, for the page's title
    std::vector<Expected> expectations;
    std::vector<bool> builds; // forwarding of each build
    const SubmissionsFolder *folder;
    std::vector<Verdict> verdicts; // one per submission
};

// Each writes into the folder open at the descriptor `folder` (results.json:
// the submission's own) and returns false, the reason in `trouble`, when its
// file could not be written.
bool write_results(int folder, const ClassRun &run, std::size_t index, std::string &trouble);
bool write_grades_csv(int folder, const ClassRun &run, std::string &trouble);
bool write_class_page(int folder, const ClassRun &run, std::string &trouble);

#endif
