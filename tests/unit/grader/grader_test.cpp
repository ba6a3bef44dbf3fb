/*
 * Exercises the grader piece by piece and then its batch run: reading expectation lines, escaping
 * text for HTML, JSON, CSV and URLs, writing a verdict as a record and reading it back, and
 * bounding child processes. The parsing and UTF-8 tests loop over tables of input and wanted
 * result, streaming the input into each failure so that the row can be found. The batch tests use
 * real temporary folders, processes and pipes, so the order of their setup steps matters.
 */
#include "grader/batch.h"
#include "grader/escape.h"
#include "grader/expectations.h"
#include "grader/file_bound.h"
#include "grader/verdict.h"
#include "grader/whole_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One row: the line as written, then what the parser must give for it. Fields that a kind does not
// use are compared too, so such a row holds 0 or an empty label.
struct Line {
    const char *text;
    ExpectationKind kind;
    int reg;
    const char *label;
    int address;
    unsigned value;
    double points;
};

// A value is kept as a 16-bit word, so "r1 = -1" reads as 0xFFFF. With a label, the address field
// holds the offset from it: "mem[table-2]" gives "table" and -2, while "mem[19]" gives an empty
// label and the address 19 itself. A line without a points clause is worth 1 point, and an
// explicit 0 stays 0.
TEST(Expectations, ReadsEachForm) {
    const Line lines[] = {
        {"r3 = 15", EXPECT_REGISTER, 3, "", 0, 15, 1},
        {"  R7=0xFFFF   (2 points)", EXPECT_REGISTER, 7, "", 0, 0xFFFF, 2},
        {"r1 = -1", EXPECT_REGISTER, 1, "", 0, 0xFFFF, 1},
        {"mem[result] = 0x8f", EXPECT_MEMORY, 0, "result", 0, 0x8F, 1},
        {"mem[ result+1 ] = 3 (1 point) # the next word", EXPECT_MEMORY, 0, "result", 1, 3, 1},
        {"mem[table-2] = 0", EXPECT_MEMORY, 0, "table", -2, 0, 1},
        {"mem[19] = 143 (0.5 points)", EXPECT_MEMORY, 0, "", 19, 143, 0.5},
        {"halts", EXPECT_HALTS, 0, "", 0, 0, 1},
        {"cycles <= 40", EXPECT_CYCLES, 0, "", 0, 40, 1},
        {"no-red-cells (3 points)", EXPECT_NO_RED_CELLS, 0, "", 0, 0, 3},
        {"pipeline-agrees", EXPECT_PIPELINE_AGREES, 0, "", 0, 0, 1},
        {"hardware-matches (0 points)", EXPECT_HARDWARE_MATCHES, 0, "", 0, 0, 0},
        {"assembles", EXPECT_ASSEMBLES, 0, "", 0, 0, 1},
    };
    for (const Line &line : lines) {
        std::vector<Expected> out;
        std::string trouble;
        ASSERT_TRUE(parse_expectation(line.text, out, trouble)) << line.text << ": " << trouble;
        // Must hold before out[0] is read below; a failed ASSERT leaves the whole test, so the
        // later rows do not run.
        ASSERT_EQ(out.size(), 1u) << line.text;
        const Expected &e = out[0];
        EXPECT_EQ(e.kind, line.kind) << line.text;
        EXPECT_EQ(e.reg, line.reg) << line.text;
        EXPECT_EQ(e.label, line.label) << line.text;
        EXPECT_EQ(e.address, line.address) << line.text;
        EXPECT_EQ(e.value, line.value) << line.text;
        // Exact comparison works for these doubles, since 0.5 and small whole numbers have exact
        // binary forms.
        EXPECT_EQ(e.points, line.points) << line.text;
    }
}

// Each comparison read, then judged one below, at and one above its bound.
TEST(Expectations, CyclesTakesEveryComparison) {
    const struct {
        const char *text;
        Comparison comparison;
        bool below, at, above; // met by 3, 4 and 5 cycles
    } lines[] = {{"cycles <= 4", COMPARE_LE, true, true, false},
                 {"cycles < 4", COMPARE_LT, true, false, false},
                 {"cycles = 4", COMPARE_EQ, false, true, false},
                 {"cycles >= 4", COMPARE_GE, false, true, true},
                 {"cycles>4", COMPARE_GT, false, false, true}};
    for (const auto &line : lines) {
        std::vector<Expected> out;
        std::string trouble;
        ASSERT_TRUE(parse_expectation(line.text, out, trouble)) << line.text;
        EXPECT_EQ(out[0].comparison, line.comparison) << line.text;
        EXPECT_EQ(out[0].value, 4u) << line.text;
        // The measured count goes second and the bound third. For "cycles < 4" the calls ask 3 <
        // 4, 4 < 4 and 5 < 4, giving true, false, false; swapped arguments would turn the strict
        // rows around.
        EXPECT_EQ(comparison_holds(out[0].comparison, 3, out[0].value), line.below) << line.text;
        EXPECT_EQ(comparison_holds(out[0].comparison, 4, out[0].value), line.at) << line.text;
        EXPECT_EQ(comparison_holds(out[0].comparison, 5, out[0].value), line.above) << line.text;
    }
}

// A line without an expectation is a success that adds nothing, so a caller has to look at the
// vector, not at the return value, to know whether one was read.
TEST(Expectations, BlankAndCommentLinesGiveNone) {
    for (const char *text : {"", "   ", "# r3 = 15", "\t# only a comment"}) {
        std::vector<Expected> out;
        std::string trouble;
        EXPECT_TRUE(parse_expectation(text, out, trouble)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

// The accepted range joins signed and unsigned 16-bit words, and 65536 and -32769 are the first
// values beyond its two ends. Messages are compared whole, so rewording one in the parser means
// changing its row here.
TEST(Expectations, RefusesWhatIsNone) {
    const struct {
        const char *text, *trouble;
    } lines[] = {
        {"r0 = 1", "r0: the registers are r1 to r7 (r0 is always 0)"},
        {"r8 = 1", "r8: the registers are r1 to r7 (r0 is always 0)"},
        {"r3 = 65536", "65536 does not fit a 16-bit word (-32768 to 65535)"},
        {"r3 = -32769", "-32769 does not fit a 16-bit word (-32768 to 65535)"},
        {"r3 = fifteen", "'fifteen' is not a number (decimal, or hexadecimal with 0x)"},
        {"r3 = 0x", "'0x' is not a number (decimal, or hexadecimal with 0x)"},
        {"r3 = 15 (two points)", "'(two points)' is not a number of points, as in (2 points)"},
        {"mem[] = 1", "'' is neither an address nor a label"},
        {"mem[result*2] = 1", "'*2' after the label is no offset (+N or -N)"},
        {"cycles 40", "cycles needs <=, <, =, >= or > and a number, as in cycles <= 40"},
        {"cycles <= many", "'many' is not a number of cycles"},
        {"pc = 4", "'pc' is neither a register (r1 to r7) nor a memory word (mem[...])"},
        {"halt", "'halt' is no expectation (rN = VALUE, mem[ADDRESS] = VALUE, halts, "
                 "cycles <= N, no-red-cells, assembles, pipeline-agrees, hardware-matches)"},
    };
    for (const auto &line : lines) {
        std::vector<Expected> out;
        std::string trouble;
        EXPECT_FALSE(parse_expectation(line.text, out, trouble)) << line.text;
        EXPECT_EQ(trouble, line.trouble) << line.text;
    }
}

// The name mixes markup, both kinds of quote, a valid two-byte character, a newline and the byte
// FF, which no UTF-8 text contains. HTML, JSON and CSV put the replacement character EF BF BD in
// place of FF, while the URL form keeps the byte itself as %FF, so decoding it gives back the same
// name.
TEST(Escape, EachFormatKeepsTextAsText) {
    std::string name = "a <b>&\"q\" 'x', \xC3\xA9\n\xFF";
    EXPECT_EQ(html_text(name), "a &lt;b&gt;&amp;&quot;q&quot; 'x', \xC3\xA9\n\xEF\xBF\xBD");
    EXPECT_EQ(json_string(name), "\"a <b>&\\\"q\\\" 'x', \xC3\xA9\\u000a\xEF\xBF\xBD\"");
    EXPECT_EQ(csv_field(name), "\"a <b>&\"\"q\"\" 'x', \xC3\xA9\n\xEF\xBF\xBD\"");
    EXPECT_EQ(csv_field("plain"), "plain");
    // Spreadsheets take a cell that begins with =, @ or - for a formula, so an apostrophe goes in
    // front. A lone "-" and a plain number such as -1.5 stay as they are, but "-2+3" is a sum and
    // gets one.
    EXPECT_EQ(csv_field("=HYPERLINK(\"x\")"), "\"'=HYPERLINK(\"\"x\"\")\"");
    EXPECT_EQ(csv_field("@SUM"), "'@SUM");
    EXPECT_EQ(csv_field("-2+3"), "'-2+3");
    EXPECT_EQ(csv_field("-"), "-");
    EXPECT_EQ(csv_field("-1.5"), "-1.5");
    EXPECT_EQ(url_segment(name), "a%20%3Cb%3E%26%22q%22%20%27x%27%2C%20%C3%A9%0A%FF");
}

// Each byte of a bad sequence is replaced separately: the two bytes of the cut-off E2 82 become
// two replacement characters, the three of the surrogate three. The control character literals are
// split because a hex escape takes in every hex digit after it, so "\x01b" would be read as one
// escape.
TEST(Escape, OnlyValidUtf8Passes) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"\xC3\xA9", "\xC3\xA9"},                                 // two bytes
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                         // three
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                 // four
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // cut short
        {"a\x01"
         "b\x7F",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"}, // control characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(clean_text(c.in), c.out) << c.in;
}

TEST(VerdictRecord, CrossesWholeAndRefusesPart) {
    Verdict verdict;
    verdict.outcome = OUTCOME_GRADED;
    verdict.has_source = verdict.assembled = verdict.halts = true;
    verdict.instructions = 6;
    // Digits, colons and line breaks inside a field must come back as content and not be taken for
    // the record's own structure.
    verdict.first_error = "text with 12:colons:\nand lines";
    BuildVerdict build;
    build.forwarding = true;
    build.red_cells = 2;
    build.first_red = 7;
    build.cycles = 9;
    build.retired = 4;
    // The empty second cause has to survive as an entry; dropping it would shorten the list and
    // fail the comparison of causes below.
    build.causes = {"stale operand read", ""};
    build.hardware = 1;
    build.hardware_text = "differs: 1 of 10 cycles";
    verdict.builds = {build};
    verdict.expectations = {{true, "21 (0x0015)"}, {false, ""}};
    verdict.files = {"report-fwd.html", "program.hex"};
    std::string record = serialize(verdict);
    Verdict back;
    ASSERT_TRUE(deserialize(record, back));
    // Writing the copy out again compares whatever serialize covers without listing the fields;
    // the checks after it look at the restored values directly.
    EXPECT_EQ(serialize(back), record);
    EXPECT_EQ(back.first_error, verdict.first_error);
    EXPECT_EQ(back.builds[0].causes, build.causes);
    EXPECT_EQ(back.expectations[1].met, false);
    // A child stopped while it wrote leaves part of a record: no verdict.
    for (std::size_t cut : {std::size_t{0}, record.size() / 2, record.size() - 1})
        EXPECT_FALSE(deserialize(record.substr(0, cut), back)) << cut;
    // Bytes after a complete record are refused as well, so a record has to end exactly where its
    // text does.
    EXPECT_FALSE(deserialize(record + "1:x", back));
}

// A file the grader writes that grows past the file-size bound ends the
// child with the status that names that file, the write failing (SIGXFSZ
// ignored, as the batch's child has it) rather than killing it unnamed.
TEST(Batch, AFileAtTheFileSizeBoundIsNamedByTheChildsStatus) {
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char folder[] = "/tmp/grader-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so the limit binds the child and not the test runner. The 65536
        // bytes written below are 16 times the 4096 allowed.
        struct rlimit limit {
            4096, 4096
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        if (chdir(folder) != 0) _exit(2);
        std::string trouble;
        write_whole_file(
            "report.html", [](std::FILE *out) { std::fputs(std::string(65536, 'x').c_str(), out); },
            trouble);
        // Reached only if write_whole_file returns; status 0 then names no file and the check in
        // the parent fails. _exit keeps the child from running on into the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status to decode, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(file_at_bound(WEXITSTATUS(status)), "report.html");
    EXPECT_EQ(file_at_bound(0), "");
    EXPECT_EQ(std::system(("rm -rf '" + std::string(folder) + "'").c_str()), 0);
}

// A child that never ends, blocked (its source a pipe nobody writes), is
// stopped at the wall-clock bound, ten times the time bound, with a verdict
// of its own; the others are graded meanwhile.
TEST(Batch, StopsAChildAtItsBoundAndGoesOn) {
    char folder[] = "/tmp/grader-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string root = folder;
    ASSERT_EQ(mkfifo((root + "/hang.asm").c_str(), 0600), 0);
    std::FILE *source = std::fopen((root + "/halt.asm").c_str(), "w");
    ASSERT_NE(source, nullptr);
    std::fputs("halt\n", source);
    std::fclose(source);
    ASSERT_EQ(mkdir((root + "/out").c_str(), 0700), 0);
    GradeRequest request;
    request.folder = root;
    std::string trouble;
    ASSERT_TRUE(parse_expectation("halts", request.expectations, trouble));
    request.builds = {false};
    std::vector<Submission> students(2);
    students[0].name = "hang";
    students[0].source = "hang.asm";
    students[1].name = "halt";
    students[1].source = "halt.asm";
    std::vector<Verdict> verdicts;
    std::vector<std::string> staged;
    StopSignals signals;
    // The signals are held before the batch is handed their state and released only after it has
    // returned.
    hold_stop_signals(signals);
    int out = open((root + "/out").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(out, 0);
    // The batch as a whole returns 0 although one child had to be stopped: that outcome belongs to
    // the student's verdict, not to the run.
    EXPECT_EQ(grade_batch(request, students, {out, &signals, nullptr},
                          BatchLimits{2, 1, 1024, false}, verdicts, staged),
              0);
    release_stop_signals(signals);
    close(out);
    ASSERT_EQ(verdicts.size(), 2u);
    // Verdicts keep the order of the students, so index 0 is the hanging one even though the other
    // finishes first.
    EXPECT_EQ(verdicts[0].outcome, OUTCOME_STOPPED);
    // The time bound here is 1 s and ten times that is the 10 s in the message, so this test needs
    // about ten seconds. A blocked process uses no processor time, which is why wall-clock time
    // has to end it.
    EXPECT_EQ(verdicts[0].problem,
              "stopped: blocked, still running after 10 s of wall-clock time (ten times the time "
              "bound)");
    EXPECT_EQ(verdicts[1].outcome, OUTCOME_GRADED);
    ASSERT_EQ(verdicts[1].expectations.size(), 1u);
    EXPECT_TRUE(verdicts[1].expectations[0].met);
    EXPECT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

} // namespace
