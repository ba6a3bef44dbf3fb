/*
 * Turns a run's verdicts into results.json for one submission, and into grades.csv and index.html
 * for the class. Each writer gets its points from score_submission and hands write_whole_file a
 * function that prints the content. The two class files share headers and cells, which must agree
 * on the number and order of columns; the CSV then splits some of those columns in two. Verdicts
 * and submissions are matched by index. Cells hold plain text, and the escape for each format is
 * applied only when printing.
 */
#include "grader/outputs.h"

#include "grader/escape.h"
#include "grader/scoring.h"
#include "grader/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// One cell of a row: its text, and for a test whether it passed.
enum Mark { MARK_NONE, MARK_MET, MARK_UNMET };
// The page prints text and turns mark into a CSS class. The CSV ignores mark and, for an
// expectation, prints number and text as two fields.
struct Cell {
    std::string text;
    Mark mark = MARK_NONE;
    std::string number; // the spreadsheet's value, when it differs from the text
};

Cell make_cell(const std::string &text, Mark mark = MARK_NONE, const std::string &number = "") {
    return Cell{text, mark, number};
}

// A single build needs no telling apart, so its label is empty. With two, "CPI" becomes "CPI (no
// forwarding)" and "CPI (forwarding)".
std::string build_label(const ClassRun &run, bool forwarding) {
    if (run.builds.size() < 2) return "";
    return forwarding ? " (forwarding)" : " (no forwarding)";
}

// One table in the class is enough to give every row the hardware columns. headers and cells both
// ask this, which keeps them in step.
bool any_table(const ClassRun &run) {
    for (const Submission &s : run.folder->submissions)
        if (!s.table.empty()) return true;
    return false;
}

bool any_source(const ClassRun &run) {
    for (const Submission &s : run.folder->submissions)
        if (!s.source.empty()) return true;
    return false;
}

// cells must fill these columns in this order, and write_grades_csv counts on three columns before
// the first expectation and on score and verdict being the last two. A column added here needs the
// same change there. With two expectations, one build and no table there are 3 + 2 + 4 + 2 = 11
// names.
std::vector<std::string> headers(const ClassRun &run) {
    std::vector<std::string> names = {"student", "assembled", "halts"};
    for (const Expected &e : run.expectations)
        names.push_back(e.text + " " + points_note(e.points));
    for (bool forwarding : run.builds) {
        std::string label = build_label(run, forwarding);
        // A test the answer does not name is reported, not scored.
        std::string agrees = "pipeline agrees";
        if (!names_kind(run.expectations, EXPECT_PIPELINE_AGREES)) agrees += " (not scored)";
        names.insert(names.end(),
                     {agrees + label, "red cells" + label, "causes" + label, "CPI" + label});
    }
    if (any_table(run))
        for (bool forwarding : run.builds)
            names.push_back(
                "hardware check" + build_label(run, forwarding) +
                (names_kind(run.expectations, EXPECT_HARDWARE_MATCHES) ? "" : " (not scored)"));
    names.insert(names.end(), {"score", "verdict"});
    return names;
}

// 13 cycles for 10 retired gives "1.30". With nothing retired the dash avoids a division by zero.
std::string cpi_text(const BuildVerdict &b) {
    if (b.retired == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(b.cycles) / b.retired);
    return text;
}

// The summary's causes, each kind once with how often it stands.
std::string causes_text(const BuildVerdict &b) {
    // The map merges repeats and sorts by text, so the order in b.causes does not show: "b", "a",
    // "b" gives "a; b (2)".
    std::map<std::string, int> counts;
    for (const std::string &cause : b.causes)
        counts[cause] += 1;
    std::string text;
    for (const auto &cause : counts)
        text += (text.empty() ? "" : "; ") + cause.first +
                (cause.second > 1 ? " (" + std::to_string(cause.second) + ")" : "");
    return text;
}

// Null when the verdict holds nothing for that build, so callers must test it. The pointer leads
// into verdict.builds and lasts only as long as that list is left unchanged.
const BuildVerdict *build_of(const Verdict &verdict, bool forwarding) {
    for (const BuildVerdict &b : verdict.builds)
        if (b.forwarding == forwarding) return &b;
    return nullptr;
}

// Builds the row for the submission at index, one cell for each name from headers. scored must
// come from the same submission and the same expectations, because its tests are read by the
// expectation's position.
std::vector<Cell> cells(const ClassRun &run, std::size_t index, const Scored &scored) {
    const Submission &student = run.folder->submissions[index];
    const Verdict &verdict = run.verdicts[index];
    bool graded = verdict.outcome == OUTCOME_GRADED;
    std::vector<Cell> row;
    row.push_back(make_cell(student.name));
    // The first case that fits gives the single "assembled" cell, so the order matters: the cases
    // without a source come before verdict.assembled is looked at. Machine code handed in gets no
    // mark, having nothing to assemble. Warnings still count as met, and only their first line is
    // shown to keep the cell short.
    if (student.source.empty() && verdict.outcome == OUTCOME_NO_PROGRAM)
        row.push_back(make_cell(verdict.problem.substr(verdict.problem.find(':') + 2), MARK_UNMET));
    else if (student.source.empty())
        row.push_back(make_cell("machine code handed in"));
    else if (verdict.assembled && !verdict.warnings.empty())
        row.push_back(
            make_cell("yes; " + verdict.warnings.substr(0, verdict.warnings.find('\n')), MARK_MET));
    else if (verdict.assembled)
        row.push_back(make_cell("yes", MARK_MET));
    else if (!verdict.first_error.empty())
        row.push_back(make_cell(verdict.problem.substr(verdict.problem.find(':') + 2), MARK_UNMET));
    else
        row.push_back(
            make_cell(verdict.outcome == OUTCOME_STOPPED ? "-" : verdict.problem, MARK_UNMET));
    // Whether the program halts is told only for a graded submission; otherwise the cell is a dash
    // without a mark, neither met nor unmet.
    if (graded)
        row.push_back(make_cell(verdict.halts ? "yes" : "never halts",
                                verdict.halts ? MARK_MET : MARK_UNMET));
    else
        row.push_back(make_cell("-"));
    for (std::size_t k = 0; k < run.expectations.size(); ++k) {
        const TestResult &test = scored.tests[k];
        // The points go into number beside the value found, so the CSV can give both while the
        // page shows the value alone.
        row.push_back(make_cell(graded ? test.output : "-", test.passed ? MARK_MET : MARK_UNMET,
                                points_text(test.score)));
    }
    for (bool forwarding : run.builds) {
        const BuildVerdict *b = build_of(verdict, forwarding);
        if (b == nullptr) {
            // Four dashes stand for the four columns headers gives each build; any other count
            // would shift the cells after them.
            row.insert(row.end(), 4, make_cell("-"));
            continue;
        }
        row.push_back(
            make_cell(b->agrees ? "yes" : b->disagrees, b->agrees ? MARK_MET : MARK_UNMET));
        row.push_back(make_cell(std::to_string(b->red_cells)));
        row.push_back(make_cell(causes_text(*b)));
        row.push_back(make_cell(cpi_text(*b)));
    }
    if (any_table(run)) {
        for (bool forwarding : run.builds) {
            const BuildVerdict *b = build_of(verdict, forwarding);
            // A submission without a table still needs a cell here once another has one. It gets
            // no mark, while a table whose build has no verdict is marked unmet.
            if (student.table.empty())
                row.push_back(make_cell("no table"));
            else if (b == nullptr)
                row.push_back(make_cell("-", MARK_UNMET));
            else
                row.push_back(
                    make_cell(b->hardware_text, b->hardware == 0 ? MARK_MET : MARK_UNMET));
        }
    }
    row.push_back(make_cell(points_text(scored.score) + " of " + points_text(scored.max_score),
                            MARK_NONE, points_text(scored.score)));
    row.push_back(make_cell(scored.summary, scored.fully_right ? MARK_MET : MARK_UNMET));
    return row;
}

// json_string has to supply its own quotation marks, since the format has none around it, and
// points_text must give a bare JSON number. The comma is left off the last test because JSON
// allows none before the closing bracket.
void write_json_test(std::FILE *out, const TestResult &test, bool last) {
    std::fprintf(out,
                 "    {\"name\": %s, \"score\": %s, \"max_score\": %s, \"status\": \"%s\", "
                 "\"output\": %s, \"visibility\": \"visible\"}%s\n",
                 json_string(test_label(test)).c_str(), points_text(test.score).c_str(),
                 points_text(test.max_score).c_str(), test.passed ? "passed" : "failed",
                 json_string(test.output).c_str(), last ? "" : ",");
}

// The class names met, unmet, right and files are the ones write_class_page puts on its cells and
// rows, so a renaming has to be done in both places.
const char STYLE[] = "body{font-family:sans-serif;margin:1em}"
                     "table{border-collapse:collapse}"
                     "th,td{border:1px solid #999;padding:2px 6px;vertical-align:top}"
                     "th{background:#eee}"
                     "td.met{background:#dfd}td.unmet{background:#fdd}"
                     "tr.right td:first-child{font-weight:bold}"
                     "td.files a{margin-right:.5em}";

// The files of a submission the page links to, with their link texts.
void write_links(std::FILE *out, const Submission &student, const Verdict &verdict) {
    static const struct {
        const char *file, *fragment, *text;
    } links[] = {{"report.html", "", "report"},
                 {"report.html", "#explanation", "explanation"},
                 {"report-fwd.html", "", "report (forwarding)"},
                 {"report-fwd.html", "#explanation", "explanation (forwarding)"},
                 {"program.lst", "", "listing"},
                 {"assembler.txt", "", "assembler"},
                 {"check.html", "", "checker"},
                 {"check-fwd.html", "", "checker (forwarding)"},
                 {"summary.json", "", "summary"},
                 {"summary-fwd.json", "", "summary (forwarding)"},
                 {"results.json", "", "results"}};
    std::string folder = url_segment(student.name);
    for (const auto &link : links) {
        // A file is linked only if the verdict lists it, which avoids dead links for a build or
        // check that left none. results.json is linked without that test, so write_results must
        // have put it in the submission's folder.
        bool present =
            std::string(link.file) == "results.json" ||
            std::find(verdict.files.begin(), verdict.files.end(), link.file) != verdict.files.end();
        if (!present) continue;
        std::fprintf(out, "<a href=\"%s/%s%s\">%s</a>", folder.c_str(), link.file, link.fragment,
                     link.text);
    }
}

// Changes only an ASCII lower-case letter, whose capital lies 32 below it: 'a' is 97 and 'A' is
// 65. Empty text, digits and the bytes of other UTF-8 letters come back as they were.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

// The most common of `counts`, "text (N submissions)", or "none".
std::string most_common(const std::map<std::string, int> &counts) {
    const std::pair<const std::string, int> *best = nullptr;
    // Only a greater count replaces the best so far, so a tie goes to the text that sorts first:
    // "a" 2, "b" 3, "c" 3 gives "b (3 submissions)".
    for (const auto &entry : counts)
        if (best == nullptr || entry.second > best->second) best = &entry;
    if (best == nullptr) return "none";
    return best->first + " (" + std::to_string(best->second) +
           (best->second == 1 ? " submission)" : " submissions)");
}

} // namespace

// Scores the submission afresh from its verdict, so it needs nothing from the class files. Here
// folder is the place results.json is written to, not the folder of submissions, which is reached
// through run.
bool write_results(int folder, const ClassRun &run, std::size_t index, std::string &trouble) {
    const Submission &student = run.folder->submissions[index];
    Scored scored = score_submission(run.verdicts[index], student, run.expectations);
    return write_whole_file(
        "results.json",
        [&](std::FILE *file) {
            // The temporary strings behind these c_str calls live until fprintf returns, which is
            // why they can be passed directly.
            std::fprintf(file, "{\n  \"score\": %s,\n  \"output\": %s,\n  \"tests\": [\n",
                         points_text(scored.score).c_str(),
                         json_string(student.name + ": " + points_text(scored.score) + " of " +
                                     points_text(scored.max_score) + " points; " + scored.summary)
                             .c_str());
            // Goes through the tests scoring returned, not run.expectations, so whatever
            // score_submission adds to its list is written too.
            for (std::size_t k = 0; k < scored.tests.size(); ++k)
                write_json_test(file, scored.tests[k], k + 1 == scored.tests.size());
            std::fputs("  ]\n}\n", file);
        },
        trouble, folder);
}

// Follows the shared columns but widens two kinds: an expectation becomes points and value found,
// and score becomes score and maximum. Header, graded rows and rows of entries not graded each do
// this widening on their own, so a change to one must be made in all three.
bool write_grades_csv(int folder, const ClassRun &run, std::string &trouble) {
    return write_whole_file(
        "grades.csv",
        [&](std::FILE *file) {
            std::vector<std::string> names = headers(run);
            std::string line;
            for (std::size_t k = 0; k < names.size(); ++k) {
                std::string name = names[k];
                // Columns 0 to 2 are student, assembled and halts, so the expectations start at 3.
                // With two of them, columns 3 and 4 are the ones split in two.
                if (k >= 3 && k < 3 + run.expectations.size()) {
                    line += csv_field(name) + "," + csv_field(name + " found") + ",";
                    continue;
                }
                // Both field names are written with their commas here, as the verdict column
                // always follows.
                if (name == "score") {
                    line += "score,max score,";
                    continue;
                }
                line += csv_field(name) + (k + 1 < names.size() ? "," : "");
            }
            std::fprintf(file, "%s\r\n", line.c_str());
            for (std::size_t i = 0; i < run.folder->submissions.size(); ++i) {
                Scored scored =
                    score_submission(run.verdicts[i], run.folder->submissions[i], run.expectations);
                std::vector<Cell> row = cells(run, i, scored);
                line.clear();
                for (std::size_t k = 0; k < row.size(); ++k) {
                    const Cell &cell = row[k];
                    // Must pick the same columns as the header loop. The points are written
                    // unquoted as a number, while the value found may hold commas or quotes and
                    // goes through csv_field.
                    if (k >= 3 && k < 3 + run.expectations.size()) {
                        line += cell.number + "," + csv_field(cell.text) + ",";
                        continue;
                    }
                    // The score cell is the last but one. Its text, such as "7 of 10", is replaced
                    // by the two numbers, matching "score,max score" in the header.
                    if (k + 2 == row.size()) {
                        line +=
                            points_text(scored.score) + "," + points_text(scored.max_score) + ",";
                        continue;
                    }
                    line += csv_field(cell.text) + (k + 1 < row.size() ? "," : "");
                }
                std::fprintf(file, "%s\r\n", line.c_str());
            }
            // An entry not graded is a student too: a row, with the reason and no points.
            double max_score = 0;
            // An entry not graded has no Scored to take the maximum from, so it is added up from
            // the expectations.
            for (const Expected &e : run.expectations)
                max_score += e.points;
            // Counts the fields of the widened header: one more for each expectation and one more
            // for the maximum score.
            std::size_t fields = names.size() + run.expectations.size() + 1;
            for (const Refused &entry : run.folder->refused) {
                line = csv_field(entry.entry);
                // Leaves the fields between the name and the score empty. With no expectations,
                // one build and no table there are 9 names and 10 fields: 6 commas here and the
                // two that follow put the maximum in field 9 and the reason in field 10, with the
                // score in field 8 empty.
                for (std::size_t k = 1; k + 3 < fields; ++k)
                    line += ",";
                std::fprintf(file, "%s,,%s,%s\r\n", line.c_str(), points_text(max_score).c_str(),
                             csv_field("not graded: " + entry.reason).c_str());
            }
        },
        trouble, folder);
}

// Gathers scores and counts for the whole class first, because the summary paragraph stands above
// the table that shows the rows. The function handed to write_whole_file then only prints them.
bool write_class_page(int out, const ClassRun &run, std::string &trouble) {
    const SubmissionsFolder &folder = *run.folder;
    std::vector<Scored> scores;
    int right = 0, every_point = 0;
    std::map<std::string, int> causes, wrong;
    for (std::size_t i = 0; i < folder.submissions.size(); ++i) {
        scores.push_back(
            score_submission(run.verdicts[i], folder.submissions[i], run.expectations));
        const Scored &scored = scores.back();
        // A bool adds 0 or 1. The two counts can differ, since a submission may have every point
        // and still miss a test that is reported but not scored.
        right += scored.fully_right;
        every_point +=
            run.verdicts[i].outcome == OUTCOME_GRADED && scored.score == scored.max_score;
        // Collects a submission's causes over its builds before counting, so a cause found both
        // with and without forwarding adds one submission, not two.
        std::map<std::string, bool> seen;
        for (const BuildVerdict &b : run.verdicts[i].builds)
            for (const std::string &cause : b.red_causes)
                seen[cause] = true;
        for (const auto &cause : seen)
            causes[cause.first] += 1;
        // Without a graded verdict every expectation could fail for want of a run, which would
        // distort the most common wrong expectation. Such a submission is left out of that count
        // only.
        if (run.verdicts[i].outcome != OUTCOME_GRADED) continue;
        for (std::size_t k = 0; k < run.expectations.size(); ++k)
            if (!scored.tests[k].passed) wrong[run.expectations[k].text] += 1;
    }
    return write_whole_file(
        "index.html",
        [&](std::FILE *file) {
            std::fprintf(file,
                         "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>Grades: %s</title>\n<style>%s</style>\n</head>\n<body>\n"
                         "<h1>Grades: %s</h1>\n",
                         html_text(run.answer).c_str(), STYLE, html_text(run.answer).c_str());
            std::size_t total = folder.submissions.size();
            std::fprintf(file, "<p id=\"scoring\">%s.</p>\n",
                         html_text(capitalised(scoring_text(run.expectations, any_source(run),
                                                            any_table(run))))
                             .c_str());
            std::fprintf(file,
                         "<p id=\"summary\">%zu %s graded: %d with every point, %d fully right "
                         "(every test met, those not scored too). Most common cause of "
                         "red cells: %s. Most common wrong expectation: %s.",
                         total, total == 1 ? "submission" : "submissions", every_point, right,
                         html_text(most_common(causes)).c_str(),
                         html_text(most_common(wrong)).c_str());
            // The link's target is the "not-graded" heading further down, written under the same
            // condition.
            if (!folder.refused.empty())
                std::fprintf(file, " <a href=\"#not-graded\">%zu %s not graded</a>.",
                             folder.refused.size(),
                             folder.refused.size() == 1 ? "entry" : "entries");
            std::fputs("</p>\n<table id=\"grades\">\n<thead><tr>", file);
            for (const std::string &name : headers(run))
                std::fprintf(file, "<th>%s</th>", html_text(name).c_str());
            // The files column belongs to the page alone; it is not in headers, so the CSV does
            // not get it.
            std::fputs("<th>files</th></tr></thead>\n<tbody>\n", file);
            for (std::size_t i = 0; i < total; ++i) {
                const Submission &student = folder.submissions[i];
                // Uses the score kept from the first pass, so scores must stay in the order of the
                // submissions.
                std::vector<Cell> row = cells(run, i, scores[i]);
                // Row ids count from 1, so the first submission is "s1".
                std::fprintf(file, "<tr id=\"s%zu\" class=\"%s\">", i + 1,
                             scores[i].fully_right ? "right" : "wrong");
                for (const Cell &cell : row) {
                    const char *mark = cell.mark == MARK_MET     ? " class=\"met\""
                                       : cell.mark == MARK_UNMET ? " class=\"unmet\""
                                                                 : "";
                    std::fprintf(file, "<td%s>%s</td>", mark, html_text(cell.text).c_str());
                }
                std::fputs("<td class=\"files\">", file);
                write_links(file, student, run.verdicts[i]);
                std::fputs("</td></tr>\n", file);
            }
            std::fputs("</tbody>\n</table>\n<p>Each expectation's column gives its points and "
                       "the value the submission's reference run left; green is met, red is not. "
                       "A submission is fully right when it meets every expectation, its "
                       "pipeline agrees and its table, if any, matches. Every verdict comes from "
                       "the submission's own files, linked in its row.</p>\n",
                       file);
            bool notes = false;
            // Looks for one note in the whole class first, so that no heading with an empty list
            // is written.
            for (const Submission &student : folder.submissions)
                notes = notes || !student.notes.empty();
            if (notes) {
                std::fputs("<h2 id=\"notes\">Left out of submissions</h2>\n<ul>\n", file);
                for (const Submission &student : folder.submissions)
                    for (const std::string &note : student.notes)
                        std::fprintf(file, "<li>%s: %s</li>\n", html_text(student.name).c_str(),
                                     html_text(note).c_str());
                std::fputs("</ul>\n", file);
            }
            // These entries have no row in the table, unlike in the CSV, so this list is where the
            // page gives their reasons.
            if (!folder.refused.empty()) {
                std::fputs("<h2 id=\"not-graded\">Not graded</h2>\n<ul>\n", file);
                for (const Refused &entry : folder.refused)
                    std::fprintf(file, "<li><code>%s</code>: %s</li>\n",
                                 html_text(entry.entry).c_str(), html_text(entry.reason).c_str());
                std::fputs("</ul>\n", file);
            }
            std::fputs("</body>\n</html>\n", file);
        },
        trouble, out);
}
