/*
 * Carries the grading command from its arguments to the class page. Options, answer and folders
 * are checked first, and the output folder is made only when they have passed. The batch then
 * hands back one verdict at a time to a callback, which writes the results into that submission's
 * staging folder and prints the lines in class order. Afterwards the staging folders are swapped
 * into place, with the spreadsheet and page written last. A run for a single name takes the same
 * path, but rewrites the class files only when the other verdicts were kept under the same answer
 * key.
 */
#include "grader/driver.h"

#include "checker/options.h"
#include "common/command_line.h"
#include "common/json_string.h"
#include "common/same_file.h"
#include "grader/answer.h"
#include "grader/batch.h"
#include "grader/escape.h"
#include "grader/out_folder.h"
#include "grader/outputs.h"
#include "grader/overlap.h"
#include "grader/scoring.h"
#include "grader/staging.h"
#include "grader/stop_signals.h"
#include "grader/submissions.h"
#include "grader/verdict_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char PROGRAM[] = "tavrin-grade";
const char SYNOPSIS[] = "[options] --answer ANSWER SUBMISSIONS-FOLDER OUT-FOLDER";

const char help[] =
    "Grades a folder of submissions against an answer: assembles each, runs it on\n"
    "the reference model and the pipeline, compares the reference run's final\n"
    "state with the answer, checks the hardware table where there is one, and\n"
    "writes a class page (index.html), a spreadsheet (grades.csv) and, for each\n"
    "submission, its reports and autograder results (NAME/results.json).\n"
    "\n"
    "arguments:\n"
    "  SUBMISSIONS-FOLDER  one entry a student: NAME.asm, NAME.hex, or a folder\n"
    "                      NAME/ holding one .asm (or one .hex) and optionally one .tbl\n"
    "  OUT-FOLDER          made when missing; the grader's files in it are replaced\n"
    "options:\n"
    "  --answer FILE       a solution (a file ending in .asm) or an expectations\n"
    "                      file (anything else); given twice, one of each\n"
    "  --compare LIST      what of the solution's run is compared, comma-separated:\n"
    "                      registers, memory, r1..r7, mem[LABEL], halts,\n"
    "                      no-red-cells, pipeline-agrees, cycles (default:\n"
    "                      memory,halts,pipeline-agrees: the labelled words it changes)\n"
    "  --forwarding        run the pipeline with forwarding (tavrin-fwd) instead\n"
    "  --both              run both builds, each with its own verdict\n"
    "  --align cycles|order, --period P, --start S\n"
    "                      for the hardware check, as tavrin-check takes them\n"
    "  --jobs N            submissions graded at once (default: the machine's cores)\n"
    "  --timeout SECONDS   the bound of each submission's processor time (default\n"
    "                      10); one blocked is stopped after ten times as long\n"
    "  --results-only NAME grade NAME alone and write only its folder and\n"
    "                      NAME/results.json\n"
    "  -h, --help          this help\n"
    "  --version           the version\n"
    "  --                  ends the options\n"
    "exit status:\n"
    "  0  the batch was graded, whatever the submissions got\n"
    "  1  a bad command line, answer or output folder\n";

// Each value is an index into the options table and into the arrays of the parsed command line, so
// an option must stand at the same place here and in the table. The last one gives the table's
// size.
enum {
    OPT_ANSWER,
    OPT_COMPARE,
    OPT_FORWARDING,
    OPT_BOTH,
    OPT_ALIGN,
    OPT_PERIOD,
    OPT_START,
    OPT_JOBS,
    OPT_TIMEOUT,
    OPT_RESULTS_ONLY,
    OPTION_COUNT
};
// The flag says whether the option takes a value.
constexpr OptionSpec options[OPTION_COUNT] = {
    {"--answer", true},  {"--compare", true},     {"--forwarding", false}, {"--both", false},
    {"--align", true},   {"--period", true},      {"--start", true},       {"--jobs", true},
    {"--timeout", true}, {"--results-only", true}};

int usage() {
    std::fprintf(stderr, "usage: %s %s\n", PROGRAM, SYNOPSIS);
    return 1;
}

// Returns the exit status 1, so a caller can return it directly or store it in status and carry on
// with the remaining work.
int trouble(const std::string &text) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, text.c_str());
    return 1;
}

// True, with the refusal said on standard error unless it is one of them,
// when standard output or standard error is one of `inputs`.
bool refuse_streams_on(const char *const *inputs, int count) {
    StreamsOnInputs found = streams_on_inputs(inputs, count);
    if (found.error_on_input) return true;
    if (found.output_input == nullptr) return false;
    trouble(std::string("standard output is the input file ") + found.output_input);
    return true;
}

// The same for every file a student handed in: nothing is ever written to one.
bool streams_on_submissions(const std::string &folder, const SubmissionsFolder &submissions) {
    std::vector<std::string> paths;
    for (const Submission &student : submissions.submissions)
        for (const std::string *file : {&student.source, &student.hex, &student.table})
            if (!file->empty()) paths.push_back(folder + "/" + *file);
    // These point into the strings of paths, so they are collected only after paths has stopped
    // growing; a reallocation would leave earlier ones dangling.
    std::vector<const char *> names;
    for (const std::string &path : paths)
        names.push_back(path.c_str());
    return refuse_streams_on(names.data(), static_cast<int>(names.size()));
}

// Letter case counts: key.asm ends with .asm, key.ASM does not. The length test comes first, as a
// shorter text would put the start of the comparison before the text itself.
bool ends_with(const char *text, const char *end) {
    std::size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

// Accepts a decimal number that runs to the end of the text and lies within low and high. For 1 to
// 3600, an empty text, 10s, 0 and a number too large for long are refused. The value is
// overwritten even on failure, so a caller must stop then and not fall back on its default.
bool read_count(const char *text, long low, long high, long &value) {
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// The output folder as an absolute path: empty when it is missing and
// `make` is false (it is made when true). False after a message.
bool output_folder(const char *name, bool make, std::string &path) {
    struct stat status;
    path.clear();
    // A failed stat counts as missing. With make false that is a success with an empty path, which
    // the caller uses as the sign that the folder is still to be made.
    if (stat(name, &status) != 0) {
        if (!make) return true;
        if (mkdir(name, 0777) != 0) {
            trouble(std::string(name) + ": cannot be made: " + std::strerror(errno));
            return false;
        }
    } else if (!S_ISDIR(status.st_mode)) {
        trouble(std::string(name) + ": not a folder");
        return false;
    }
    char resolved[PATH_MAX];
    // Creating files in a folder takes both write and search permission, so both are asked for.
    if (realpath(name, resolved) == nullptr || access(resolved, W_OK | X_OK) != 0) {
        trouble(std::string(name) + ": cannot be written: " + std::strerror(errno));
        return false;
    }
    path = resolved;
    return true;
}

// Whether --results-only NAME names the entry `entry`: the entry itself, or
// NAME and an extension of a submission's ("...asm" names no folder: never).
bool names_entry(const char *name, const std::string &entry) {
    std::string n = name;
    // The name becomes a folder inside the output folder, so one with a slash or a dot name, which
    // could lead elsewhere, matches nothing.
    if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos) return false;
    if (entry == n) return true;
    // The entry must be exactly four characters longer and begin with the name. For ann, the entry
    // ann.ASM passes here and below; ann2.asm fails on its length and ann.txt on its extension.
    if (entry.size() != n.size() + 4 || entry.compare(0, n.size(), n) != 0) return false;
    const char *extension = entry.c_str() + n.size();
    return strcasecmp(extension, ".asm") == 0 || strcasecmp(extension, ".hex") == 0 ||
           strcasecmp(extension, ".tbl") == 0;
}

// A line of standard output: control characters shown as U+FFFD.
std::string one_line(const std::string &text) {
    std::string clean = clean_text(text);
    std::string out;
    for (char c : clean) {
        // A newline would split the line and a tab shift it, so these two are replaced here as
        // well.
        if (c == '\n' || c == '\t')
            out += REPLACEMENT_CHARACTER;
        else
            out += c;
    }
    return out;
}

std::string base_name(const char *path) {
    std::string text = path;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so a bare name comes back whole;
    // work/key.asm gives key.asm.
    return text.substr(text.rfind('/') + 1);
}

// Whether the output folder holds a class run's files.
bool has_class_files(int out) {
    struct stat status;
    // Either file is enough, and a symbolic link counts as itself, even one that leads nowhere.
    return fstatat(out, "grades.csv", &status, AT_SYMLINK_NOFOLLOW) == 0 ||
           fstatat(out, "index.html", &status, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

int grade_main(int argc, char **argv) {
    const ProgramSpec program{PROGRAM, SYNOPSIS, help, options, OPTION_COUNT, PROGRAM};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED) return usage();
    // The count includes the program's own name, so two folders make three.
    if (line.argc != 3) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM,
                     line.argc < 3 ? "needs a submissions folder and an output folder"
                                   : "takes two folders: the submissions and the output");
        return usage();
    }
    if (!line.given[OPT_ANSWER]) {
        std::fprintf(stderr, "%s: needs --answer: a solution (.asm) or an expectations file\n",
                     PROGRAM);
        return usage();
    }
    const char *solution = nullptr, *expectations_file = nullptr;
    // The count of uses can exceed the values kept; a use beyond those reads as null and is
    // refused below.
    for (int k = 0; k < line.times[OPT_ANSWER]; ++k) {
        const char *answer = k < OPTION_VALUES_KEPT ? line.values[OPT_ANSWER][k] : nullptr;
        // A reference to the pointer this kind of answer belongs in. Two .asm files meet the same
        // slot, and the second finds it filled and is refused; a .asm and a .txt fill one each.
        const char *&slot =
            answer != nullptr && ends_with(answer, ".asm") ? solution : expectations_file;
        if (answer == nullptr || slot != nullptr)
            return trouble("--answer is given at most twice: one solution (.asm) and one "
                           "expectations file");
        slot = answer;
    }
    if (line.given[OPT_COMPARE] && solution == nullptr)
        return trouble(
            "--compare chooses what of a solution is compared: give --answer SOLUTION.asm");
    if (line.given[OPT_FORWARDING] && line.given[OPT_BOTH])
        return trouble("--forwarding and --both: give one");
    long jobs = sysconf(_SC_NPROCESSORS_ONLN), seconds = 10;
    // sysconf gives -1 when it cannot tell the number of processors.
    if (jobs < 1) jobs = 1;
    if (line.given[OPT_JOBS] && !read_count(line.value[OPT_JOBS], 1, 1024, jobs))
        return trouble(std::string("--jobs takes a number from 1 to 1024, not ") +
                       line.value[OPT_JOBS]);
    if (line.given[OPT_TIMEOUT] && !read_count(line.value[OPT_TIMEOUT], 1, 3600, seconds))
        return trouble(std::string("--timeout takes a number of seconds from 1 to 3600, not ") +
                       line.value[OPT_TIMEOUT]);
    // The checker's options, read as the checker reads them: its refusal, with
    // this program's name, when it refuses one.
    CheckOptions hardware;
    // An empty text means the three options were accepted and are now in hardware.
    std::string refused = read_alignment(line.value[OPT_ALIGN], line.value[OPT_PERIOD],
                                         line.value[OPT_START], hardware);
    if (!refused.empty()) return trouble(refused);
    // Before any further message: one on a stream that is an input would land in it.
    const char *const answers[] = {solution, expectations_file};
    if (refuse_streams_on(answers, 2)) return 1;

    GradeRequest request;
    std::string problem;
    if (expectations_file != nullptr &&
        !read_expectations(expectations_file, request.expectations, problem))
        return trouble(problem);
    // In this list false is the build without forwarding and true the one with it. Without either
    // option the list holds just false; --both grades the two in this order.
    request.builds = line.given[OPT_BOTH] ? std::vector<bool>{false, true}
                                          : std::vector<bool>{line.given[OPT_FORWARDING]};
    std::string note;
    std::vector<Expected> solved;
    if (solution != nullptr && !solution_expectations(solution, line.value[OPT_COMPARE],
                                                      request.builds, solved, problem, note))
        return trouble(problem);
    // Called with a single answer too, when the list of the one not given is empty. The test for
    // no expectations at all has to follow, since either list alone may supply them.
    if (!merge_answers(request.expectations, solved, problem)) return trouble(problem);
    if (!note.empty()) std::fprintf(stderr, "%s: %s\n", PROGRAM, note.c_str());
    if (request.expectations.empty())
        return trouble("the answer sets no expectation: nothing to grade by");
    request.hardware = hardware;

    const char *submissions_name = line.argv[1], *out_name = line.argv[2];
    char resolved[PATH_MAX];
    if (realpath(submissions_name, resolved) == nullptr)
        return trouble(std::string(submissions_name) + ": " + std::strerror(errno));
    // Absolute, because each child changes to its staging folder before grading and a relative
    // path would lead elsewhere from there.
    request.folder = resolved;
    // The output folder is made only once the submissions are known.
    std::string out;
    // The first of two calls: it refuses an existing path that is no writable folder, but leaves a
    // missing one unmade.
    if (!output_folder(out_name, false, out)) return 1;
    // realpath needs the folder to exist, so the place of one not yet made is worked out
    // separately for the overlap test below.
    std::string out_path = out.empty() ? resolved_path(out_name) : out;
    if (out_path.empty()) return trouble(std::string(out_name) + ": " + std::strerror(errno));
    if (!folders_apart(submissions_name, request.folder, out_name, out_path, problem))
        return trouble(problem);
    SubmissionsFolder folder;
    if (!scan_submissions(request.folder, folder, problem))
        return trouble(std::string(submissions_name) + ": cannot be read: " + problem);
    if (streams_on_submissions(request.folder, folder)) return 1;

    std::vector<std::string> class_names = entry_names(folder);
    SubmissionsFolder whole = folder; // the class, for --results-only's class files
    std::string refused_reason;       // of the one submission --results-only names
    if (const char *only = line.value[OPT_RESULTS_ONLY]) {
        std::vector<Submission> kept;
        for (const Submission &student : folder.submissions)
            if (student.name == only) kept.push_back(student);
        // An entry that is no submission gets its results too, saying why: for
        // an autograder, that is the student's verdict.
        for (const Refused &entry : folder.refused) {
            // A real submission of that name wins, and after it the first refused entry that
            // matches. A name the grader uses for its own output is turned down, as it could not
            // also be the student's folder.
            if (!kept.empty() || !names_entry(only, entry.entry) || is_output_name(only)) continue;
            // The file names stay empty: nothing is run for this entry, and its verdict is made
            // further down from the reason kept here.
            Submission student;
            student.name = only;
            student.entry = entry.entry;
            kept.push_back(student);
            refused_reason = "not graded: " + entry.reason;
        }
        if (kept.empty())
            return trouble(std::string("no submission ") + only + " in " + submissions_name);
        folder.submissions = kept;
        // Otherwise the closing list would report other students' refused entries in a run for one
        // name.
        folder.refused.clear();
    }
    if (out.empty() && !output_folder(out_name, true, out)) return 1;
    OutFolder place;
    if (!open_out_folder(out_name, out, folder,
                         line.value[OPT_RESULTS_ONLY] == nullptr ? &class_names : nullptr, place,
                         problem))
        return trouble(problem);

    // 1024 is the address space of each child in megabytes. The progress line is shown only on a
    // terminal, since it redraws itself with carriage returns, which would clutter a log.
    BatchLimits limits{static_cast<int>(jobs), static_cast<int>(seconds), 1024,
                       isatty(STDERR_FILENO) == 1};
    ClassRun run;
    // By their names alone: the page is the students' too.
    run.answer = expectations_file != nullptr && solution != nullptr
                     ? base_name(solution) + " and " + base_name(expectations_file)
                 : solution != nullptr ? base_name(solution)
                                       : base_name(expectations_file);
    run.expectations = request.expectations;
    run.builds = request.builds;
    // Only a pointer is kept, so folder must outlive run, and its submissions must stay in step
    // with the verdicts by index.
    run.folder = &folder;
    // Becomes 1 when a write or a swap fails, yet the work goes on, so one student's failure does
    // not cost the others their results.
    int status = 0;
    // Each submission's line as soon as it and every one before it are known,
    // its results.json written into its new folder first.
    std::size_t count = folder.submissions.size(), shown = 0;
    std::vector<bool> known(count, false);
    std::vector<std::string> staged;
    // Depends on the expectations and the builds. It is stored with each verdict, so that a later
    // run for one name can tell whether the kept verdicts were made against the same answer.
    std::string key = answer_key(run.expectations, run.builds);
    // Called by the batch in the order the verdicts come in, or directly for a refused entry. It
    // finds the folder and the verdict through staged and run, so both must hold this index before
    // the call.
    auto ready = [&](std::size_t index) {
        int own = staged[index].empty() ? -1 : open_folder(place.descriptor, staged[index]);
        if (own < 0 || !write_results(own, run, index, problem) ||
            !write_verdict_file(own, key, run.verdicts[index], problem)) {
            if (own < 0) problem = folder.submissions[index].name + "/results.json: not written";
            status = trouble(problem);
        }
        if (own >= 0) close(own);
        known[index] = true;
        // Stops at the first verdict still unknown. If 2 comes in first, nothing is printed; 0
        // then prints only itself, and 1 prints both 1 and 2.
        for (; shown < count && known[shown]; ++shown) {
            const Submission &student = folder.submissions[shown];
            Scored scored = score_submission(run.verdicts[shown], student, run.expectations);
            std::printf("%s: %s of %s: %s\n", one_line(student.name).c_str(),
                        points_text(scored.score).c_str(), points_text(scored.max_score).c_str(),
                        one_line(scored.summary).c_str());
        }
        std::fflush(stdout);
    };
    // Taken over the submissions graded in this run, so with --results-only they reflect that
    // student alone.
    bool sources = false, tables = false;
    for (const Submission &student : folder.submissions) {
        sources = sources || !student.source.empty();
        tables = tables || !student.table.empty();
    }
    std::printf("%s\n", one_line(scoring_text(run.expectations, sources, tables)).c_str());
    std::fflush(stdout);
    StopSignals signals;
    // Held from before the first staging folder is made until the class files are written. A stop
    // during the batch thus arrives through the descriptor, and grade_batch can kill its children
    // and remove its folders.
    hold_stop_signals(signals);
    if (refused_reason.empty()) {
        int stopped = grade_batch(request, folder.submissions, {place.descriptor, &signals, ready},
                                  limits, run.verdicts, staged);
        if (stopped != 0) {
            // Ending by a signal writes out no stdio buffer, so the lines are flushed first.
            std::fflush(stdout);
            std::fprintf(stderr, "%s: stopped by %s: the last results are left as they were\n",
                         PROGRAM, strsignal(stopped));
            end_by_signal(stopped);
        }
    } else {
        // Stands in for the batch: both lists get the one element that the callback and the swap
        // below look up at index 0.
        run.verdicts.assign(1, Verdict{});
        run.verdicts[0].problem = refused_reason;
        staged.assign(1, staging_name(0));
        if (!make_staging(place.descriptor, staged[0], problem)) return trouble(problem);
        ready(0);
    }
    // Every new folder in place at once, the class files last.
    for (std::size_t i = 0; i < count; ++i)
        if (!staged[i].empty() &&
            !swap_in(place.descriptor, staged[i], folder.submissions[i].name, problem)) {
            // The new folder could not take its place, so it is removed and the loop goes on with
            // the remaining submissions.
            clear_folder(place.descriptor, staged[i]);
            status = trouble(problem);
        }
    for (const Refused &entry : folder.refused)
        std::printf("%s: not graded: %s\n", one_line(entry.entry).c_str(),
                    one_line(entry.reason).c_str());
    for (const std::string &name : place.left_over)
        std::printf("%s/: left over from an earlier run: no entry %s in %s; not counted\n",
                    one_line(name).c_str(), one_line(name).c_str(),
                    one_line(submissions_name).c_str());
    // After --results-only, the class files of an earlier class run get the
    // new row, when every other row's verdict is kept and of this answer.
    bool class_run = line.value[OPT_RESULTS_ONLY] == nullptr;
    // Without a spreadsheet or page from before there is nothing to bring up to date, and a run
    // for one name does not start them.
    if (!class_run && has_class_files(place.descriptor)) {
        std::vector<Verdict> verdicts;
        std::string missing;
        for (const Submission &student : whole.submissions) {
            // One verdict is added for each submission, even after a missing one has been found,
            // so that the list matches whole by index.
            verdicts.emplace_back();
            // This student's verdict comes from the present run, the others from their kept files.
            // When the name given was a refused entry, no submission here matches it, and the rows
            // come from the files alone.
            if (student.name == folder.submissions[0].name)
                verdicts.back() = run.verdicts[0];
            else if (missing.empty() &&
                     !read_verdict_file(place.descriptor, student.name, key, verdicts.back()))
                missing = student.name;
        }
        class_run = missing.empty();
        if (class_run) {
            // The folder and the verdicts change together, because the class files pair them by
            // index; until now both covered the one submission.
            run.folder = &whole;
            run.verdicts = verdicts;
        } else {
            std::fprintf(stderr,
                         "%s: index.html and grades.csv are left as they were: %s/ was graded "
                         "against another answer, or not at all: grade the class again\n",
                         PROGRAM, one_line(missing).c_str());
        }
    }
    if (class_run) {
        // The page is tried even when the spreadsheet failed, so one bad write does not keep both
        // from being renewed.
        if (!write_grades_csv(place.descriptor, run, problem)) status = trouble(problem);
        if (!write_class_page(place.descriptor, run, problem)) status = trouble(problem);
    }
    close(place.descriptor);
    // A full disk or a closed reader may show only when the buffer is written out, so the exit
    // status takes in this last flush and earlier errors on the stream.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = trouble("standard output: cannot be written");
    // Comes after the last write, so that a stop arriving late does not cut the swaps or the class
    // files short.
    release_stop_signals(signals);
    return status;
}
