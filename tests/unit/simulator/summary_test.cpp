// The summary's figures against what the report itself shows, on generated
// programs; its strings and numbers as JSON has them.
#include "tests/unit/simulator/run_program.h"
#include "simulator/summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <string>

namespace {

std::string summary_of(const char *hex_name) { return summary_written(hex_name); }

// The text after `"name": ` in the part of `json` from `within` on.
std::string member(const std::string &json, const std::string &within, const std::string &name) {
    auto at = json.find("\"" + name + "\": ", json.find(within));
    EXPECT_NE(at, std::string::npos) << name;
    at += name.size() + 4;
    auto end = json[at] == '[' ? json.find(']', at) + 1 : json.find_first_of(",\n", at);
    return json.substr(at, end - at);
}

int number_member(const std::string &json, const std::string &within, const std::string &name) {
    return std::stoi(member(json, within, name));
}

// The number of the diagram's last row, as the report shows it: forwarding
// rows have no number.
int last_row_number(const std::string &diagram) {
    const std::string row = "<tr align=center><td>";
    int last = 0;
    for (auto p = diagram.find(row); p != std::string::npos; p = diagram.find(row, p + 1))
        if (diagram.compare(p + row.size(), 4, "<br>") != 0)
            last = std::stoi(diagram.substr(p + row.size()));
    return last;
}

int count_matches(const std::string &text, const std::regex &pattern) {
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), {}));
}

TEST(Summary, OnGeneratedProgramsItsFiguresAreTheReports) {
    const std::regex ok_cell("<td>[0-9a-f]{4,}<br>[0-9a-f]{4}\n");
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Outcome run = run_words(random_program(seed, 6 + seed % 15));
        std::string json = summary_of("prog.hex");
        std::string diagram = pipeline_part(run.report);
        int red = count_of(diagram, "<td bgcolor=FF0000>");
        // Stage cells open with "<td >" or "<td bgcolor"; a white ok cell
        // with "<td>", the expected pc and value.
        int white = count_matches(diagram, ok_cell);
        EXPECT_EQ(number_member(json, "\"pipeline\"", "mismatches"), red) << "seed " << seed;
        EXPECT_EQ(number_member(json, "\"pipeline\"", "retired"), red + white) << "seed " << seed;
        EXPECT_EQ(number_member(json, "\"pipeline\"", "cycles"), last_row_number(diagram));
        EXPECT_EQ(number_member(json, "\"pipeline\"", "forwardings"),
                  count_of(diagram, "forwarded:"));
        EXPECT_EQ(number_member(json, "\"out_of_range\"", "out_of_range"),
                  count_of(run.messages, "out of range"));
        EXPECT_EQ(number_member(json, "\"reference\"", "instructions"),
                  count_of(run.report, "<tr><td bgcolor=FFFFCC>"));
        if (red == 0) {
            EXPECT_EQ(member(json, "\"pipeline\"", "first_mismatch_cycle"), "null");
        }
    }
}

TEST(Summary, NumbersAreUnsignedAsTheHexCellsShowThem) {
    // nand of r0 with itself is ffff; the word -1 is loaded as ffffffff.
    run_words({encode_rrr(OP_NAND, 1, 0, 0), HALT_WORD, -1});
    std::string json = summary_of("prog.hex");
    EXPECT_EQ(member(json, "\"reference\"", "registers"),
              "[65535, 8738, 13107, 17476, 21845, 26214, 30583]");
    EXPECT_EQ(member(json, "\"pipeline\"", "memory"), "[17408, 57457, 4294967295]");
}

TEST(Summary, TheProgramNameIsAJsonString) {
    run_words({HALT_WORD});
    std::string json = summary_of("a\"b\\c\nd\x01.hex");
    EXPECT_EQ(member(json, "{", "program"), "\"a\\\"b\\\\c\\u000ad\\u0001.hex\"");
}

TEST(Summary, AHaltInWriteBackAtTheLimitIsAHalt) {
    // 252 nops put the halt word in WB in the 256th cycle.
    std::vector<Word> words(252, 0);
    words.push_back(HALT_WORD);
    run_words(words);
    const PipelineRun &run = simulated().pipeline;
    ASSERT_EQ(run.cycles[run.count - 1].number, 256);
    std::string json = summary_of("prog.hex");
    EXPECT_EQ(member(json, "\"pipeline\"", "halted"), "true");
    EXPECT_EQ(member(json, "\"reference\"", "halted"), "true");
}

} // namespace

namespace {

// `agrees` and `differences` against the summary's own final states.
TEST(Summary, OnGeneratedProgramsAgreesIsTheFinalStatesAndTheCells) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        run_words(random_program(seed, 6 + seed % 15));
        std::string json = summary_of("prog.hex");
        bool same = member(json, "\"reference\"", "registers") ==
                        member(json, "\"pipeline\"", "registers") &&
                    member(json, "\"reference\"", "memory") == member(json, "\"pipeline\"", "memory");
        bool listed =
            json.find("\"differences\": {\"registers\": [], \"memory\": [], ") != std::string::npos;
        EXPECT_EQ(same, listed) << "seed " << seed;
        if (member(json, "\"pipeline\"", "agrees") == "true") {
            EXPECT_TRUE(same) << "seed " << seed;
            EXPECT_EQ(member(json, "\"pipeline\"", "halted"),
                      member(json, "\"reference\"", "halted"))
                << "seed " << seed;
            EXPECT_NE(json.find("\"accesses\": []}"), std::string::npos) << "seed " << seed;
            EXPECT_EQ(number_member(json, "\"pipeline\"", "mismatches"), 0) << "seed " << seed;
        }
        EXPECT_NE(json.find("\"causes\": ["), std::string::npos);
    }
}

} // namespace
