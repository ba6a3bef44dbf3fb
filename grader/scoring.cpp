/*
 * Turns one submission's verdict into a list of tests and sums their points into a score and a
 * one-line summary. score_submission adds a test per expectation first, then the unscored ones,
 * and sums only at the end, so a test has to be in the list before that last loop to count.
 * scoring_text describes the same tests for a whole class, so its conditions for the unscored ones
 * must change together with those there.
 */
#include "grader/scoring.h"

#include <cmath>
#include <cstdio>

namespace {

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
    if (verdict.first_error.empty()) return verdict.problem;
    return verdict.first_error + "\n" + verdict.error_where;
}

} // namespace

std::string points_text(double points) {
    // Rounding to whole hundredths first keeps binary fractions out of the text: 1.5 gives 150, so
    // "1" and ".50", and the last zero goes; 1.05 gives 105 and ".05", which stays. One zero at
    // most can end the part, since 00 does not get here.
    long long hundredths = std::llround(points * 100);
    std::string text = std::to_string(hundredths / 100);
    if (hundredths % 100 != 0) {
        char part[8];
        std::snprintf(part, sizeof part, ".%02lld", hundredths % 100);
        text += part;
        if (text.back() == '0') text.pop_back();
    }
    return text;
}

bool names_kind(const std::vector<Expected> &expectations, ExpectationKind kind) {
    for (const Expected &e : expectations)
        if (e.kind == kind) return true;
    return false;
}

std::string points_note(double points) {
    if (points == 0) return "(not scored)";
    return "(" + points_text(points) + (points == 1 ? " point)" : " points)");
}

std::string test_label(const TestResult &test) {
    return test.max_score == 0 ? test.name + " (not scored)" : test.name;
}

std::string scoring_text(const std::vector<Expected> &expectations, bool sources, bool tables) {
    std::string scored, reported;
    double total = 0;
    for (const Expected &e : expectations) {
        total += e.points;
        if (e.points == 0)
            reported += (reported.empty() ? "" : ", ") + e.text;
        else
            scored += (scored.empty() ? "" : ", ") + e.text + " " + points_note(e.points);
    }
    // These three follow score_submission: each is reported here only when the answer did not name
    // it. With "halts" at 1 point, sources and no tables, the text is "scored: halts (1 point), of
    // 1 point; reported, not scored: assembles, pipeline agrees".
    if (sources && !names_kind(expectations, EXPECT_ASSEMBLES))
        reported += std::string(reported.empty() ? "" : ", ") + "assembles";
    if (!names_kind(expectations, EXPECT_PIPELINE_AGREES))
        reported += std::string(reported.empty() ? "" : ", ") + "pipeline agrees";
    if (tables && !names_kind(expectations, EXPECT_HARDWARE_MATCHES))
        reported += std::string(reported.empty() ? "" : ", ") + "hardware matches";
    return "scored: " + (scored.empty() ? std::string("nothing") : scored) + ", of " +
           points_text(total) + (total == 1 ? " point" : " points") +
           "; reported, not scored: " + (reported.empty() ? std::string("nothing") : reported);
}

Scored score_submission(const Verdict &verdict, const Submission &student,
                        const std::vector<Expected> &expectations) {
    Scored scored;
    bool graded = verdict.outcome == OUTCOME_GRADED;
    for (std::size_t k = 0; k < expectations.size(); ++k) {
        const Expected &e = expectations[k];
        // Starts as failed, with the general problem as output; that stands when the submission
        // was not graded or the verdict has no entry at this position, since the two lists are
        // matched by index.
        TestResult test{e.text, 0, e.points, false, verdict.problem};
        if (graded && k < verdict.expectations.size()) {
            test.passed = verdict.expectations[k].met;
            test.output = verdict.expectations[k].found;
        }
        // Done whatever the outcome, so that a source that does not assemble shows the assembler's
        // message here.
        if (e.kind == EXPECT_ASSEMBLES && verdict.has_source) {
            test.passed = verdict.assembled;
            test.output = assembly_said(verdict);
        }
        scored.tests.push_back(test);
    }
    if (!student.source.empty() && !names_kind(expectations, EXPECT_ASSEMBLES)) {
        bool assembled = verdict.assembled;
        scored.tests.push_back({"assembles", 0, 0, assembled, assembly_said(verdict)});
    }
    if (!names_kind(expectations, EXPECT_PIPELINE_AGREES)) {
        // False without builds, where the loop alone would leave it true; one build that disagrees
        // fails the test.
        bool agrees = graded && !verdict.builds.empty();
        for (const BuildVerdict &b : verdict.builds)
            agrees = agrees && b.agrees;
        scored.tests.push_back(
            {"pipeline agrees", 0, 0, agrees, graded ? per_build(verdict, true) : verdict.problem});
    }
    if (!student.table.empty() && !names_kind(expectations, EXPECT_HARDWARE_MATCHES)) {
        // Here one matching build is enough, unlike the pipeline test above, which needs them all;
        // a build matches when its `hardware` is 0.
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
        scored.fully_right = scored.fully_right && test.passed;
        if (!test.passed && graded)
            // "NAME, not met: what was found", so that a test named for what
            // it asks ("pipeline agrees") never reads as if it held.
            wrong += (wrong.empty() ? "" : "; ") + test_label(test) + ", not met: " + test.output;
    }
    // Ungraded, the problem stands alone instead of once per test. A program that does not halt is
    // named even when no expectation asks for it, though this takes no points.
    if (!graded)
        scored.summary = verdict.problem;
    else if (!verdict.halts && !names_kind(expectations, EXPECT_HALTS))
        scored.summary = "never halts" + (wrong.empty() ? "" : "; " + wrong);
    else
        scored.summary = wrong.empty() ? "ok" : wrong;
    return scored;
}
