/*
 * Grades one submission: gets program.hex in place, runs it through the simulator once per
 * requested build, checks a hardware table if there is one, and then judges each expectation on
 * the collected figures. grade_submission drives these steps and stops at the first that fails,
 * leaving the outcome and problem in the Verdict that all steps share. Files are written by bare
 * names, so the working directory must already be the submission's output folder, and
 * request.folder must be reachable from it. Verdict::files lists what was written and kept, and
 * also decides whether later steps use the listing.
 */
#include "grader/grade_one.h"

#include "assembler/assemble.h"
#include "assembler/word_writer.h"
#include "checker/driver.h"
#include "checker/options.h" // its statuses
#include "common/line_reader.h"
#include "common/listing_reader.h"
#include "common/machine_code.h"
#include "grader/agreement.h"
#include "grader/file_bound.h"
#include "grader/whole_file.h"
#include "simulator/explain_html.h"
#include "simulator/report.h"
#include "simulator/run_counts.h"
#include "simulator/run_simulation.h"
#include "simulator/summary.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

// The position of a name is part of an exit status: stop_at_file_bound adds it to 64 and
// file_at_bound reads it back, so program.hex is 64, results.json 75, and 76 stands for any other
// name. The null entry ends both searches. The names must agree with the constants below and with
// what build_file makes.
const char *const SUBMISSION_FILES[] = {
    "program.hex",     "assembler.txt",    "program.lst", "report.html",    "summary.json",
    "report-fwd.html", "summary-fwd.json", "check.html",  "check-fwd.html", "check.txt",
    "check-fwd.txt",   "results.json",     nullptr};

namespace {

const char HEX_NAME[] = "program.hex";

// Records a file only when it was written, so verdict.files names no file whose writing failed.
void keep(Verdict &verdict, const std::string &name, bool written) {
    if (written) verdict.files.push_back(name);
}

// The reason for a failed write is dropped. The callers here ignore the result as well, so a text
// that could not be written is merely absent from verdict.files and does not change the outcome.
bool write_text(Verdict &verdict, const std::string &name, const std::string &text) {
    std::string trouble;
    bool written = write_whole_file(
        name, [&](std::FILE *out) { std::fwrite(text.data(), 1, text.size(), out); }, trouble);
    keep(verdict, name, written);
    return written;
}

const char LISTING_NAME[] = "program.lst";

// Assembles the source into program.hex; false, the verdict filled, when the
// assembler stopped, or when the labels the answer names cannot be looked up
// because the listing could not be read back (past its bound, or more than
// the memory allowed holds): that is the grader's limit, not the student's
// fault, so the submission is not graded rather than marked down.
bool assemble_source(const GradeRequest &request, const Submission &student, Verdict &verdict,
                     Listing &listing) {
    verdict.has_source = true;
    std::string path = request.folder + "/" + student.source;
    std::FILE *source = std::fopen(path.c_str(), "r");
    if (source == nullptr) {
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.problem =
            "no program: " + student.source + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // As assembler --where --listing runs it.
    AssemblyOptions options{source, student.source, true, true};
    AssemblyResult run = assemble(options);
    std::fclose(source);
    // Taken once for both uses: the errors of a source that failed, or the warnings of one that
    // assembled.
    std::string said = assembler_messages(run);
    if (!run.assembled) {
        // What pass two made before an error is left out: no program.hex.
        verdict.first_error = run.error;
        verdict.error_where = run.where;
        write_text(verdict, "assembler.txt", said);
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.problem =
            "no program: the assembler stopped" +
            (run.error_line > 0 ? " at line " + std::to_string(run.error_line) : std::string()) +
            ": " + verdict.first_error;
        return false;
    }
    // The machine code and, beside it, the listing, as assembler --listing
    // writes them; the machine code only once the listing is in place.
    std::string trouble;
    // The && keeps the order: if the listing fails, program.hex is not attempted, and `trouble`
    // holds the reason of the write that failed.
    bool written =
        write_whole_file_if(
            LISTING_NAME,
            [&](std::FILE *out) {
                std::fwrite(run.listing.data(), 1, run.listing.size(), out);
                return true;
            },
            trouble) &&
        write_whole_file_if(
            HEX_NAME, [&](std::FILE *out) { return write_words(out, run.words); }, trouble);
    if (!written) {
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.problem = "no program: " + trouble;
        return false;
    }
    verdict.assembled = true;
    keep(verdict, HEX_NAME, true);
    // Code that assembles but may not be what was meant: the assembler's
    // warnings, as it gives them with their location lines.
    if (!said.empty()) {
        verdict.warnings = said;
        write_text(verdict, "assembler.txt", said);
    }
    std::string unread = read_listing_file(LISTING_NAME, listing, LISTING_BOUND);
    // The listing counts as kept only if it could be read back. Otherwise grade_submission finds
    // no program.lst in verdict.files, and the simulator and checker run without one.
    keep(verdict, LISTING_NAME, unread.empty());
    // Checked after the files are recorded, so a source of only comments still shows its listing
    // and any warnings.
    if (run.words.empty()) {
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.problem = "no program: " + student.source + " holds no instructions";
        return false;
    }
    // Only labels need the listing to be judged. With an unreadable listing, an answer of mem[19]
    // is still graded, while one of mem[result] stops here.
    bool labelled = std::any_of(request.expectations.begin(), request.expectations.end(),
                                [](const Expected &e) { return !e.label.empty(); });
    if (!unread.empty() && labelled) {
        verdict.outcome = OUTCOME_STOPPED;
        verdict.problem = "not graded: the answer names labels, and the listing of " +
                          student.source + " " + unread;
        return false;
    }
    return true;
}

// Copies the machine code handed in to program.hex, when it is machine code.
bool take_machine_code(const GradeRequest &request, const Submission &student, Verdict &verdict) {
    std::string path = request.folder + "/" + student.hex;
    std::FILE *input = std::fopen(path.c_str(), "r");
    if (input == nullptr) {
        verdict.outcome = OUTCOME_NO_PROGRAM;
        verdict.problem = "no program: " + student.hex + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // Machine code as the simulators read it (common's one test), copied whole.
    LineReader reader;
    line_reader_open(reader, input);
    // First of two passes: the whole file is tested before anything is copied, so a file with a
    // wrong line never becomes program.hex.
    MachineCodeFound found = read_machine_code(reader);
    bool failed = reader.error != 0;
    std::string trouble;
    bool written = false;
    if (!failed && found.other_line == 0) {
        line_reader_rewind(reader);
        written = write_whole_file_if(
            HEX_NAME,
            [&](std::FILE *out) {
                std::size_t length = 0;
                while (char *line = read_line(reader, &length))
                    std::fwrite(line, 1, length, out);
                // A read error midway makes the copy fail, and `failed` picks up the same error
                // below, so a part of the file is never run as the program.
                return reader.error == 0;
            },
            trouble);
        failed = reader.error != 0;
    }
    std::fclose(input);
    // Set ahead of the checks so that each failing return carries it. It stays even when this
    // returns true; grade_submission then replaces it with graded or stopped.
    verdict.outcome = OUTCOME_NO_PROGRAM;
    // A wrong line is reported ahead of a read error. The quoted field is cut to 20 bytes to keep
    // the message short.
    if (found.other_line != 0) {
        std::string bad = found.holds_nul
                              ? "holds binary data"
                              : "is not machine code ('" + found.field.substr(0, 20) + "')";
        verdict.problem = "no program: line " + std::to_string(found.other_line) + " of " +
                          student.hex + " " + bad;
        return false;
    }
    if (failed || !written) {
        verdict.problem = "no program: " + (failed ? student.hex + " cannot be read" : trouble);
        return false;
    }
    keep(verdict, HEX_NAME, true);
    // A file with no wrong line may still hold no words, for instance an empty one. It is kept in
    // the files but not run.
    if (found.words == 0) {
        verdict.problem = "no program: " + student.hex + " holds no machine code";
        return false;
    }
    return true;
}

// The explanation's causes as the summary's `causes` names them; those of a
// red cell (a cause with its row) apart, for the class's most common one.
void take_cause(const Cause &cause, void *context) {
    // The context is the BuildVerdict that run_build hands to for_each_cause; any other pointer
    // here would be misread.
    BuildVerdict &b = *static_cast<BuildVerdict *>(context);
    b.causes.push_back(cause_kind_name(cause.kind));
    // Only a cause with a cycle above 0 belongs to a row. The others are in `causes` alone.
    if (cause.cycle > 0) b.red_causes.push_back(cause_kind_name(cause.kind));
}

// The figures of one run, and the causes of its red cells.
struct BuildRun {
    BuildVerdict verdict;
    // Taken out of the simulation's result, which ends with run_build, because judge needs the
    // registers and memory afterwards.
    Machine after_reference;
    bool reference_halted;
    int instructions;
};

// Runs one build on program.hex, writing its report and summary; false,
// with the reason in the build's verdict, when program.hex cannot be read.
bool run_build(bool forwarding, bool listed, Verdict &verdict, BuildRun &run) {
    // Filled in place. When this returns false, `disagrees` carries the reason, which
    // grade_submission puts after "not graded: ".
    BuildVerdict &b = run.verdict;
    // Set before anything can fail; check_hardware and judge later tell the builds apart by it.
    b.forwarding = forwarding;
    std::FILE *input = std::fopen(HEX_NAME, "r");
    if (input == nullptr) {
        b.disagrees = std::string(HEX_NAME) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // The run as tavrin --explain --listing makes it, but that a listing
    // which does not belong is set aside; what the run says is not wanted.
    SimulationOptions wanted;
    wanted.machine_code = input;
    wanted.hex_name = HEX_NAME;
    wanted.forwarding = forwarding;
    wanted.listing_name = listed ? LISTING_NAME : nullptr;
    wanted.foreign_listing_fails = false;
    wanted.explain = true;
    SimulationResult result = run_simulation(wanted);
    std::fclose(input);
    if (result.status != SIMULATION_RAN) {
        b.disagrees = result.trouble;
        return false;
    }
    // These point into `result`, so they may be used only within this function. `lines` may be
    // null when the run has no listing.
    const Simulation &sim = *result.sim;
    const RunAnalysis *analysis = result.analysis.get();
    const Listing *lines = result.listing.get();
    std::string trouble;
    std::string report = build_file("report", forwarding, "html");
    // The file is written while keep's arguments are evaluated, so keep sees the result. A failed
    // report or summary is left out of the files, and grading goes on.
    keep(verdict, report,
         write_whole_file(
             report,
             [&](std::FILE *out) {
                 write_report(out, sim);
                 write_explanation(out, HEX_NAME, sim, *analysis, lines);
             },
             trouble));
    std::string summary = build_file("summary", forwarding, "json");
    keep(verdict, summary,
         write_whole_file(
             summary, [&](std::FILE *out) { write_summary(out, HEX_NAME, sim, *analysis, lines); },
             trouble));
    // The figures judged later: cycles is the last row of the pipeline's table, and first_red is
    // the row of the first mismatch.
    const RunCounts &counts = analysis->counts;
    b.halted = sim.pipeline.halted;
    b.red_cells = counts.mismatches;
    b.first_red = counts.first_mismatch_row;
    b.cycles = counts.last_row;
    b.retired = counts.retired;
    // Also fills `disagrees` with the text that judge shows when the build does not agree.
    b.agrees = agreement_of(sim, b.disagrees);
    for_each_cause(sim, analysis->explanation, take_cause, &b);
    run.after_reference = sim.after_reference;
    run.reference_halted = sim.reference.halted;
    run.instructions = sim.reference.count;
    return true;
}

// The checker on the hardware table against one build, its page written, as
// tavrin-check --report writes it; what it says kept in check.txt.
void check_hardware(const GradeRequest &request, const Submission &student, bool has_listing,
                    BuildVerdict &b, Verdict &verdict) {
    std::string page = build_file("check", b.forwarding, "html");
    std::string said = build_file("check", b.forwarding, "txt");
    // The table by its own name, through a link beside the files, so that the
    // checker's texts name no path of the grader's.
    std::string table = student.table.substr(student.table.rfind('/') + 1);
    // The link takes the last part of the table's path: "lab/table.txt" gives "table.txt", and
    // without a slash rfind's npos plus 1 wraps to 0 and keeps the whole name. If the link cannot
    // be made, for instance because the name is taken, the full path is used.
    bool linked = symlink((request.folder + "/" + student.table).c_str(), table.c_str()) == 0;
    if (!linked) table = request.folder + "/" + student.table;
    // A copy, since the request is shared by both builds and by other submissions' settings.
    CheckOptions options = request.hardware;
    options.forwarding = b.forwarding;
    options.listing = has_listing ? LISTING_NAME : nullptr;
    // The options hold bare pointers into `page` and `table`, so neither string may change or go
    // out of scope while the options are in use; `table` gets its final value above.
    options.report = page.c_str();
    options.hex_name = HEX_NAME;
    options.table_name = table.c_str();
    CheckOutcome outcome = check_program(options);
    // Only a link made here is removed; without one, `table` is the path of the submission's own
    // file.
    if (linked) unlink(table.c_str());
    // Starts as the checker's reason; if writing the page fails, that write's reason takes its
    // place.
    std::string trouble = outcome.trouble;
    bool paged = false;
    if (outcome.status != CHECK_TROUBLE) {
        const CheckContext &context = outcome.run->context;
        ReportContext report = report_context(options, outcome);
        paged = write_whole_file(
            page, [&](std::FILE *out) { write_check_report(out, context, report); }, trouble);
    }
    // A page that could not be written turns the whole check into trouble, even if the checker
    // reached a verdict. The text file then holds the trouble line and the page is not recorded.
    b.hardware = paged ? outcome.status : CHECK_TROUBLE;
    if (b.hardware == CHECK_TROUBLE) {
        b.hardware_text = check_trouble_line(trouble);
        write_text(verdict, said, b.hardware_text + "\n");
        return;
    }
    const CheckContext &context = outcome.run->context;
    b.hardware_text = verdict_line(context);
    keep(verdict, said,
         write_whole_file(
             said, [&](std::FILE *out) { write_verdict(out, context); }, trouble));
    keep(verdict, page, true);
}

std::string found_word(Word word) {
    // Narrowed to 32 bits first, as in judge's comparisons, so the number shown is the one that
    // was compared with the expected value.
    return word_text(static_cast<unsigned long>(static_cast<std::uint32_t>(word)));
}

// Adds one verdict per expectation in the request's order, so the two lists match by index. Needs
// at least one run. Registers, memory and halting are judged on the first build's reference run;
// cycles, red cells and agreement look at the pipeline of each build.
void judge(const GradeRequest &request, const Submission &student, const Listing &listing,
           const std::vector<BuildRun> &runs, Verdict &verdict) {
    const BuildRun &first = runs.front();
    const Machine &state = first.after_reference;
    for (const Expected &e : request.expectations) {
        ExpectationVerdict v;
        switch (e.kind) {
        case EXPECT_REGISTER: {
            // The index is in range because parse_expectation accepts only r1 to r7.
            Word found = state.registers[e.reg];
            v.met = static_cast<std::uint32_t>(found) == e.value;
            v.found = found_word(found);
            break;
        }
        case EXPECT_MEMORY: {
            long address = e.address;
            if (!e.label.empty()) {
                const ListingLabel *label = listing_label(listing, e.label.c_str());
                // Tested before the null label, so that machine code gets its own message rather
                // than one naming an empty source. These breaks leave the switch, not the loop, so
                // the verdict is still added.
                if (!verdict.has_source) {
                    v.found = "no label " + e.label + ": machine code has no labels";
                    break;
                }
                if (label == nullptr) {
                    v.found = "no label " + e.label + " in " + student.source;
                    break;
                }
                // e.address is then an offset: with result at 19, mem[result+1] reads word 20. A
                // negative offset can take the sum below 0, which the next test catches.
                address += label->address;
            }
            if (address < 0 || address >= state.length) {
                v.found = "no such word: the program's memory holds " +
                          std::to_string(state.length) + " words";
                break;
            }
            v.met = static_cast<std::uint32_t>(state.memory[address]) == e.value;
            v.found = found_word(state.memory[address]);
            break;
        }
        case EXPECT_HALTS:
            v.met = first.reference_halted;
            v.found = v.met ? "halts after " + std::to_string(first.instructions) + " instructions"
                            : "never halts (stopped at " + std::to_string(first.instructions) +
                                  " instructions)";
            break;
        case EXPECT_CYCLES:
        case EXPECT_NO_RED_CELLS:
        case EXPECT_PIPELINE_AGREES:
            // Starts true and is joined with each build's result, so one failing build is enough
            // to miss the expectation: with 38 and 44 cycles, "cycles <= 40" is not met.
            v.met = true;
            for (const BuildRun &run : runs) {
                const BuildVerdict &b = run.verdict;
                // A build of -1 takes every run; 0 or 1 takes the run whose forwarding flag equals
                // it.
                if (e.build >= 0 && e.build != b.forwarding) continue;
                bool met;
                std::string found;
                if (e.kind == EXPECT_CYCLES) {
                    met = comparison_holds(e.comparison, static_cast<unsigned>(b.cycles), e.value);
                    found = std::to_string(b.cycles) + " cycles";
                    if (!b.halted) found += " (the pipeline never halts)";
                } else if (e.kind == EXPECT_NO_RED_CELLS) {
                    met = b.red_cells == 0;
                    found = met ? "no red cell"
                                : std::to_string(b.red_cells) + " from cycle " +
                                      std::to_string(b.first_red);
                } else {
                    met = b.agrees;
                    found = met ? "agrees" : b.disagrees;
                }
                v.met = v.met && met;
                // The findings are joined with "; ". The last argument is true only when several
                // builds share one text.
                v.found += (v.found.empty() ? "" : "; ") +
                           for_build(found, b.forwarding, runs.size() > 1 && e.build < 0);
            }
            break;
        case EXPECT_ASSEMBLES:
            // Holds for whatever gets this far: a source that does not assemble makes
            // grade_submission return before judge is called.
            v.met = true;
            v.found = verdict.has_source ? "assembles" : "machine code handed in";
            break;
        case EXPECT_HARDWARE_MATCHES:
            // Unlike the pipeline's expectations, one matching build is enough here. A negative
            // status is skipped as a build that was not checked.
            v.found = "no table handed in";
            for (const BuildRun &run : runs) {
                const BuildVerdict &b = run.verdict;
                if (b.hardware < 0) continue;
                if (b.hardware == CHECK_SAME) v.met = true;
                std::string found = for_build(b.hardware_text, b.forwarding, runs.size() > 1);
                // The starting text serves as the mark for "nothing found yet", so its wording
                // must be the same here and above.
                v.found = (v.found == "no table handed in" ? "" : v.found + "; ") + found;
            }
            break;
        }
        verdict.expectations.push_back(v);
    }
}

} // namespace

// For example, "check" with forwarding and "txt" gives check-fwd.txt, and without it check.txt. A
// new stem or extension also needs its names in SUBMISSION_FILES.
std::string build_file(const char *stem, bool forwarding, const char *extension) {
    return std::string(stem) + (forwarding ? "-fwd." : ".") + extension;
}

void grade_submission(const GradeRequest &request, const Submission &student, Verdict &verdict) {
    // Clears what an earlier use left, since the steps below append to the verdict's lists.
    verdict = Verdict{};
    Listing listing;
    // A source takes precedence: machine code handed in beside it is not read.
    bool ready = !student.source.empty() ? assemble_source(request, student, verdict, listing)
                                         : take_machine_code(request, student, verdict);
    if (!ready) return;
    bool has_listing =
        std::find(verdict.files.begin(), verdict.files.end(), LISTING_NAME) != verdict.files.end();
    std::vector<BuildRun> runs(request.builds.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // One build that cannot run ends the grading. Files already written stay listed, but no
        // expectation is judged and verdict.builds stays empty.
        if (!run_build(request.builds[k], has_listing, verdict, runs[k])) {
            verdict.outcome = OUTCOME_STOPPED;
            verdict.problem = "not graded: " + runs[k].verdict.disagrees;
            return;
        }
        // Must follow run_build, which sets the forwarding flag that picks the checker's options
        // and file names.
        if (!student.table.empty())
            check_hardware(request, student, has_listing, runs[k].verdict, verdict);
    }
    verdict.outcome = OUTCOME_GRADED;
    verdict.halts = runs.front().reference_halted;
    verdict.instructions = runs.front().instructions;
    // Runs after all builds and checks are in, because an expectation may combine the results of
    // several builds.
    judge(request, student, listing, runs, verdict);
    for (const BuildRun &run : runs)
        verdict.builds.push_back(run.verdict);
}
