// A verdict as tests with points: one per expectation of the answer, then
// "assembles", "pipeline agrees" and "hardware matches" where they apply and
// the answer did not name them already (then worth no points: reported, not
// scored).
#ifndef GRADER_SCORING_H
#define GRADER_SCORING_H

#include "expectations.h"
#include "submissions.h"
#include "verdict.h"

#include <string>
#include <vector>

struct TestResult {
    std::string name;
    double score, max_score;
    bool passed;
    std::string output; // what was found
};

struct Scored {
    std::vector<TestResult> tests;
    double score = 0, max_score = 0;
    bool fully_right = false; // every test passed
    std::string summary;      // "ok", or what is wrong, in one line
};

Scored score_submission(const Verdict &verdict, const Submission &student,
                        const std::vector<Expected> &expectations);

// Points as the outputs write them: "2", "1.5".
std::string points_text(double points);

#endif
