/*
 * Turns one verdict into tests with points, a total and a one-line summary. score_submission
 * builds the whole list of tests first, pairing each expectation with the finding at the same
 * index, and then walks that list once to give points and gather failures. The extra tests
 * therefore have to be added before that walk, or they would be missing from the summary and from
 * fully_right.
 */
#include "scoring.h"

#include <cstdio>

namespace {

bool named(const std::vector<Expected> &expectations, ExpectationKind kind) {
    for (const Expected &e : expectations)
        if (e.kind == kind) return true;
    return false;
}

// Joins one part per build with "; ". For the hardware text, a build without a comparison
// (hardware below 0) gives an empty part. Two builds could read "without forwarding: r3 differs;
// with forwarding: agrees".
std::string per_build(const Verdict &verdict, bool agrees) {
    std::string text;
    for (const BuildVerdict &b : verdict.builds) {
        std::string part =
            agrees ? (b.agrees ? "agrees" : b.disagrees) : (b.hardware < 0 ? "" : b.hardware_text);
        text +=
            (text.empty() ? "" : "; ") + for_build(part, b.forwarding, verdict.builds.size() > 1);
    }
    return text;
}

// What the assembler said: "assembles" and its warnings, or its message and
// where it stopped.
std::string assembly_said(const Verdict &verdict) {
    if (verdict.assembled)
        return verdict.warnings.empty() ? "assembles" : "assembles\n" + verdict.warnings;
    // With no message from the assembler, the verdict's own problem is all there is to show.
    if (verdict.first_error.empty()) return verdict.problem;
    return verdict.first_error + "\n" + verdict.error_where;
}

} // namespace

std::string points_text(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", points);
    return text;
}

Scored score_submission(const Verdict &verdict, const Submission &student,
                        const std::vector<Expected> &expectations) {
    Scored scored;
    bool graded = verdict.outcome == OUTCOME_GRADED;
    for (std::size_t k = 0; k < expectations.size(); ++k) {
        const Expected &e = expectations[k];
        // Starts as failed with the verdict's problem, which stays when the submission was not
        // graded or the verdict holds fewer findings than there are expectations.
        TestResult test{e.text, 0, e.points, false, verdict.problem};
        if (graded && k < verdict.expectations.size()) {
            test.passed = verdict.expectations[k].met;
            test.output = verdict.expectations[k].found;
        }
        // Decided apart from `graded`: a source that assembled but whose run was then stopped
        // still passes this test and earns its points.
        if (e.kind == EXPECT_ASSEMBLES && verdict.has_source) {
            test.passed = verdict.assembled;
            test.output = assembly_said(verdict);
        }
        scored.tests.push_back(test);
    }
    if (!student.source.empty() && !named(expectations, EXPECT_ASSEMBLES)) {
        bool assembled = verdict.assembled;
        scored.tests.push_back({"assembles", 0, 0, assembled, assembly_said(verdict)});
    }
    if (!named(expectations, EXPECT_PIPELINE_AGREES)) {
        // Every build must agree, and a verdict without builds does not pass.
        bool agrees = graded && !verdict.builds.empty();
        for (const BuildVerdict &b : verdict.builds)
            agrees = agrees && b.agrees;
        scored.tests.push_back(
            {"pipeline agrees", 0, 0, agrees, graded ? per_build(verdict, true) : verdict.problem});
    }
    if (!student.table.empty() && !named(expectations, EXPECT_HARDWARE_MATCHES)) {
        // Here one matching build is enough: hardware values 1 and 0 pass.
        bool matches = false;
        for (const BuildVerdict &b : verdict.builds)
            matches = matches || b.hardware == 0;
        scored.tests.push_back({"hardware matches", 0, 0, matches,
                                graded ? per_build(verdict, false) : verdict.problem});
    }
    scored.fully_right = graded;
    std::string wrong;
    for (TestResult &test : scored.tests) {
        if (test.passed) test.score = test.max_score;
        scored.score += test.score;
        scored.max_score += test.max_score;
        // Tests worth no points count too, so a full score can still be not fully right.
        scored.fully_right = scored.fully_right && test.passed;
        if (!test.passed && graded)
            // "NAME, not met: what was found", so that a test named for what
            // it asks ("pipeline agrees") never reads as if it held.
            wrong += (wrong.empty() ? "" : "; ") + test.name + ", not met: " + test.output;
    }
    if (!graded)
        scored.summary = verdict.problem;
    else if (!verdict.halts && !named(expectations, EXPECT_HALTS))
        scored.summary = "never halts" + (wrong.empty() ? "" : "; " + wrong);
    else
        scored.summary = wrong.empty() ? "ok" : wrong;
    return scored;
}
