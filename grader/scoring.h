// A verdict as tests with points: one per expectation of the answer, then
// "assembles", "pipeline agrees" and "hardware matches" where they apply and
// the answer did not name them already (then worth no points: reported, not
// scored).
#ifndef GRADER_SCORING_H
#define GRADER_SCORING_H

#include "grader/expectations.h"
#include "grader/submissions.h"
#include "grader/verdict.h"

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
    bool fully_right = false; // every test passed, those not scored too
    std::string summary;      // "ok", or what is wrong, in one line
};

Scored score_submission(const Verdict &verdict, const Submission &student,
                        const std::vector<Expected> &expectations);

// Points as the outputs write them, to the hundredth: "2", "1.5", "0.33".
std::string points_text(double points);

// Whether the answer names an expectation of `kind`.
bool names_kind(const std::vector<Expected> &expectations, ExpectationKind kind);

// "(1 point)", "(2.5 points)"; "(not scored)" for none.
std::string points_note(double points);

// A test's name as the outputs give it: "pipeline agrees (not scored)" for
// a test worth no points.
std::string test_label(const TestResult &test);

// What the answer scores, with points, and what is reported but not scored,
// for a class with sources (`sources`) and tables (`tables`) among its
// submissions: "scored: halts (1 point), ...; reported, not scored: ...".
std::string scoring_text(const std::vector<Expected> &expectations, bool sources, bool tables);

#endif
