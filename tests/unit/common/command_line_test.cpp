/*
 * Calls read_command_line with made-up words and checks which of three outcomes comes back: run,
 * refused or done. Each case passes through run(), which builds an argv, captures both output
 * streams around the call and copies what is left into a Parsed. The tests then compare the kept
 * arguments, the option values and the exact text printed.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order counts: run() reads `--period` as given[0] and value[0], and `--quiet` as given[1].
constexpr OptionSpec options[] = {{"--period", true}, {"--quiet", false}};
// The 2 is the length of `options` and has to change with it.
const ProgramSpec program{"prog", "[options] file", "Does things.\n", options, 2, "prog"};

struct Parsed {
    CommandOutcome outcome;
    std::vector<std::string> arguments; // after argv[0]
    bool period_given, quiet;
    std::string period; // copied: the words die with run()
    std::string out, err;
};

Parsed run(std::vector<std::string> words) {
    words.insert(words.begin(), "prog");
    std::vector<char *> argv;
    // Taken by reference and only after the insert, because argv points into the strings of
    // `words` and an insert could move them.
    for (std::string &word : words)
        argv.push_back(&word[0]);
    Parsed result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CommandLine line;
    result.outcome = read_command_line(program, static_cast<int>(argv.size()), argv.data(), line);
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    // Starts at 1 to pass over the program name. `--quiet a --period 5 b` leaves just a and b
    // here.
    for (int i = 1; i < line.argc; ++i)
        result.arguments.push_back(line.argv[i]);
    result.period_given = line.given[0];
    // An absent value and `--period=` both end up as an empty string; only period_given tells them
    // apart.
    result.period = line.value[0] != nullptr ? line.value[0] : "";
    result.quiet = line.given[1];
    return result;
}

using Words = std::vector<std::string>;

TEST(CommandLine, KeepsArgumentsInOrderAroundOptions) {
    struct Case {
        Words words, arguments;
        const char *period; // null: not given
        bool quiet;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, nullptr, false},
        {{"--quiet", "a", "--period", "5", "b"}, {"a", "b"}, "5", true},
        {{"a", "--period=7", "b"}, {"a", "b"}, "7", false},
        {{"--period", "--quiet"}, {}, "--quiet", false}, // the next word is the value
        {{"--period="}, {}, "", false},
        {{"a", "--", "--quiet", "-x", "--"}, {"a", "--quiet", "-x", "--"}, nullptr, false},
        // numbers as the converters read them, and a lone dash, stay arguments
        {{"-1e300", "-5ns", "-inf", "-1.html", "-", "-.5"},
         {"-1e300", "-5ns", "-inf", "-1.html", "-", "-.5"},
         nullptr,
         false},
    };
    for (const Case &c : cases) {
        Parsed r = run(c.words);
        EXPECT_EQ(r.outcome, COMMAND_RUN) << c.words[0];
        EXPECT_EQ(r.arguments, c.arguments) << c.words[0];
        EXPECT_EQ(r.period_given, c.period != nullptr) << c.words[0];
        EXPECT_EQ(r.period, c.period != nullptr ? c.period : "") << c.words[0];
        EXPECT_EQ(r.quiet, c.quiet) << c.words[0];
        EXPECT_EQ(r.out + r.err, "");
    }
}

TEST(CommandLine, RefusesWhatIsNoOption) {
    struct Case {
        Words words;
        const char *message;
    } cases[] = {
        {{"a", "-x"}, "prog: unknown option -x\n"},
        {{"--quiet=1"}, "prog: unknown option --quiet=1\n"}, // takes no value
        {{"--per", "5"}, "prog: unknown option --per\n"},    // no abbreviations
        {{"--periods"}, "prog: unknown option --periods\n"},
        {{"-e5"}, "prog: unknown option -e5\n"},
        {{"a", "--period"}, "prog: missing value for option --period\n"},
    };
    for (const Case &c : cases) {
        Parsed r = run(c.words);
        EXPECT_EQ(r.outcome, COMMAND_REFUSED) << c.words[0];
        // The whole message is compared, so a change of wording in the reader has to be made here
        // too.
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char *word : {"-h", "--help"}) {
        // The -x would be refused if it were reached, so COMMAND_DONE shows that the help word
        // ends the reading.
        Parsed r = run({"a", word, "-x"});
        EXPECT_EQ(r.outcome, COMMAND_DONE);
        EXPECT_EQ(r.out, "usage: prog [options] file\nDoes things.\n");
        EXPECT_EQ(r.err, "");
    }
    Parsed r = run({"--version"});
    EXPECT_EQ(r.outcome, COMMAND_DONE);
    // A search that may match at position 0 only, which makes it a test of the prefix; the text
    // after it is left open.
    EXPECT_EQ(r.out.rfind("prog ", 0), 0u);
    EXPECT_EQ(r.out.back(), '\n');
    // after the end of the options they are file names
    EXPECT_EQ(run({"--", "--help"}).outcome, COMMAND_RUN);
}

} // namespace
