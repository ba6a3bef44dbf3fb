// The checker against tables written from the model's own records: what a
// correct design gives agrees, and each rule of the comparison shows on a
// table changed where the rule applies.
#include "tests/unit/checker/check_table.h"
#include "checker/hardware_table.h"
#include "tests/tools/model_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The generated loads and stores pick one of these words, at the addresses just behind the halt.
constexpr int DATA_WORDS = 4;

// A program of `length` random instructions, the halt, and data words: loads
// and stores stay inside the data, branches jump a few words either way (and
// may loop until the cycle limit), a jalr now and then jumps anywhere.
std::vector<Word> random_program(std::mt19937 &random, int length) {
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<Word> words;
    // Words 0 to length - 1 are the instructions and the halt sits at length, so the data starts
    // at length + 1. With at most 27 instructions the last data address is 31, which fits the
    // signed seven-bit offset from r0.
    int data = length + 1;
    for (int i = 0; i < length; ++i) {
        int ra = pick(0, 7), rb = pick(0, 7), rc = pick(0, 7);
        switch (pick(0, 9)) {
        case 0: words.push_back(encode_rrr(OP_ADD, ra, rb, rc)); break;
        case 1: words.push_back(encode_rrr(OP_NAND, ra, rb, rc)); break;
        case 2: words.push_back(encode_lui(ra, pick(0, 0xFFFF))); break;
        case 3: words.push_back(encode_rri(OP_SW, ra, 0, data + pick(0, DATA_WORDS - 1))); break;
        case 4: words.push_back(encode_rri(OP_LW, ra, 0, data + pick(0, DATA_WORDS - 1))); break;
        // Offsets count from the word after the branch: -4 goes back three words from the branch
        // and 3 goes ahead four.
        case 5: words.push_back(encode_rri(OP_BNE, ra, rb, pick(-4, 3))); break;
        // One draw in four here makes a jalr, so about one instruction in forty is one; the others
        // become the word 0, a nop.
        case 6: words.push_back(pick(0, 3) == 0 ? encode_rri(OP_JALR, ra, rb, 0) : 0); break;
        // Draws 7, 8 and 9 land here, so about three instructions in ten are addi, which keeps the
        // registers changing.
        default: words.push_back(encode_rri(OP_ADDI, ra, rb, pick(-64, 63))); break;
        }
    }
    words.push_back(HALT_WORD);
    for (int i = 0; i < DATA_WORDS; ++i)
        words.push_back(pick(0, 0xFFFF));
    return words;
}

// A stage value that `expected` does not allow, or an unknown one.
std::string changed_field(const StageExpectation &expected, const std::string &field) {
    // The new value must be one the checker cannot accept for this stage, or the test would wait
    // for a difference that is rightly not reported.
    const Expectation &e = expected.shown;
    // A flushing stage may show either empty or the flushed word, so another word is a risky
    // choice; an unknown field matches neither.
    if (expected.flushing) return "XXXXXXXXXXXX";
    if (e.kind != EXPECT_WORD) return stage_field(0x10); // pc 1, no halt flag: neither 0 nor halt
    // The first four characters are not part of the value. The pc begins at bit 4, so flipping
    // 0x10 turns pc 2 into 3 and leaves the other bits alone.
    unsigned value = std::stoul(field.substr(4), nullptr, 16);
    return stage_field(value ^ 0x10); // another pc
}

// Without the memory row the hardware's count no longer matches the model's cycle numbers, so such
// tables are compared in order.
std::string align_of(const TableForm &form) { return form.memory_wait ? "cycles" : "order"; }

} // namespace

TEST(Checker, TablesOfTheModelAgreeAndOneChangedStageIsTheFirstAndOnlyDifference) {
    // The fixed seed makes the programs and the chosen stages the same on each run with one
    // library, so a failing program number can be found again.
    std::mt19937 random(2026);
    TableForm forms[4];
    forms[1].flushed_words = true;
    forms[2].memory_wait = false;
    forms[3].memory_wait = false;
    forms[3].flushed_words = true;
    // Lengths run from 3 to 27. With two forwarding settings and four table forms, the 150
    // programs give 1200 correct tables and as many changed ones.
    for (int program = 0; program < 150; ++program) {
        std::vector<Word> words = random_program(random, 3 + program % 25);
        for (bool forwarding : {false, true}) {
            const PipelineRun &run = run_model(words, forwarding);
            for (const TableForm &form : forms) {
                std::vector<TableRow> rows = rows_from_model(run, form);
                Checked same = check_text(table_text(rows, form), align_of(form));
                // -1 means that no cycle differs. This has to hold before the change, as otherwise
                // the difference found later need not be the one put in.
                ASSERT_EQ(same.run->result.first, -1)
                    << "program " << program << ": " << same.verdict;

                int i = std::uniform_int_distribution<int>(0, int(rows.size()) - 1)(random);
                int k = std::uniform_int_distribution<int>(0, 2)(random);
                // This refers to the run that check_text shares between its calls, so the
                // expectation is read here, before the second call fills the run anew.
                const ModelCycles &model = same.run->model;
                rows[i].stages[k] = changed_field(model.cycles[i].stages[k], rows[i].stages[k]);
                Checked changed = check_text(table_text(rows, form), align_of(form));
                // result.first is an index from 0, like i, and not the cycle number printed in the
                // verdict. Together with the next two checks it pins down the cycle, the count of
                // cycles and the stage.
                ASSERT_EQ(changed.run->result.first, i)
                    << "program " << program << ": " << changed.verdict;
                ASSERT_EQ(changed.run->result.differing, 1) << changed.verdict;
                ASSERT_TRUE(changed.run->result.cycles[i].stage_differs[k]) << changed.verdict;
            }
        }
    }
}

// Two cycles are spoilt, the later one first. The verdict must name cycle 2, and cycle 3 goes to
// the further lines. A row's time is 50 + 20 * (cycle - 1), hence 70 and 90.
TEST(Checker, TheFirstLineNamesTheCycleItsTimeAndBothValues) {
    // The halt alone: rows 1 to 3 and the stopping cycle 4.
    TableForm form;
    std::vector<TableRow> rows = rows_from_model(run_model({HALT_WORD}), form);
    EXPECT_EQ(check_text(table_text(rows, form)).verdict, "same: 4 cycles");
    rows[2].stages[2] = "XXXX";
    // In 0x7123 the pc is bits 4 to 11, here 0x12, and the digit above it is 7. The verdict
    // therefore prints 0012 7 0 0.
    rows[1].stages[1] = stage_field(0x7123);
    Checked checked = check_text(table_text(rows, form));
    EXPECT_EQ(checked.verdict, "differs: 2 of 4 cycles; first at cycle 2 (time 70): "
                               "ID model 0000 halt, hardware 0012 7 0 0");
    EXPECT_EQ(checked.further, "cycle 3 (time 90): EX model 0000 halt, hardware X\n");
}

TEST(Checker, AfterTwentyFurtherLinesTheRestIsCounted) {
    TableForm form;
    // With no halt word in the program the model stops at its limit, which leaves the 255 rows of
    // cycles 1 to 255.
    const PipelineRun &run = run_model({encode_rri(OP_BNE, 1, 0, -1)}); // never halts
    std::vector<TableRow> rows = rows_from_model(run, form);
    ASSERT_EQ(rows.size(), 255u);
    for (TableRow &row : rows)
        row.stages[0] = "XXXXXXXXXXXX";
    Checked checked = check_text(table_text(rows, form));
    EXPECT_EQ(checked.verdict.rfind("differs: 255 of 255 cycles (the model reached its 256-cycle "
                                    "limit); first at cycle 1 (time 50): IF model 0000 bne, "
                                    "hardware X",
                                    0),
              0u)
        << checked.verdict;
    // The first difference is in the verdict, 20 more have a line each, and one line counts the
    // rest: 255 - 1 - 20 = 234, and 20 + 1 line feeds.
    EXPECT_EQ(std::count(checked.further.begin(), checked.further.end(), '\n'), 21);
    EXPECT_NE(checked.further.find("\nand 234 more\n"), std::string::npos);
}

// Each case changes a correct table of a program with a lw, a taken bne and
// a halt, and names the first difference it must give ("" for none).
TEST(Checker, EachRuleOnATableChangedWhereItApplies) {
    // 0 lw r1, r0, 6   1 bne r1, r0, 1 (taken: skips 2)   2 addi r2, r0, 1
    // 3 addi r3, r0, 2   4 halt   5, 6 data 0, 7. Rows 1-3, the memory row 4,
    // 5 with the bne in EX flushing IF and ID, 6-9, the stopping cycle 10.
    const std::vector<Word> program{encode_rri(OP_LW, 1, 0, 6),
                                    encode_rri(OP_BNE, 1, 0, 1),
                                    encode_rri(OP_ADDI, 2, 0, 1),
                                    encode_rri(OP_ADDI, 3, 0, 2),
                                    HALT_WORD,
                                    0,
                                    7};
    using Change = void (*)(std::vector<TableRow> &, TableForm &);
    // A change gets the rows of a correct table, where rows[n] is cycle n + 1, and spoils or bends
    // one thing. memory_wait also selects the alignment: true leaves the default, false asks for
    // comparison in order.
    struct Case {
        const char *rule;
        bool memory_wait;
        Change change;
        const char *first; // the start of the first difference, after "first at "
    } cases[] = {
        {"the memory cycle holds the row before", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // Row 4 takes the stages of row 5, as if the pipeline had moved on during the memory
             // cycle instead of holding.
             for (int k = 0; k < 3; ++k)
                 rows[3].stages[k] = rows[4].stages[k];
         },
         "cycle 4 (time 110): IF"},
        {"a repeated row is a stall in order", false,
         [](std::vector<TableRow> &rows, TableForm &) {
             // The later rows move 20 on in time before the copy goes in, so the copy takes the
             // freed time of row 4 and the times still rise evenly.
             TableRow stall = rows[2];
             for (std::size_t i = 3; i < rows.size(); ++i)
                 rows[i].time = std::to_string(std::stoi(rows[i].time) + 20);
             stall.time = std::to_string(std::stoi(rows[2].time) + 20);
             rows.insert(rows.begin() + 3, stall);
         },
         ""},
        {"by count a repeated row is a difference", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // The same kind of repetition as in the case before, but matched by ncycles: row 3
             // answers for cycle 3 and cannot be skipped.
             for (int k = 0; k < 3; ++k)
                 rows[2].stages[k] = rows[1].stages[k];
         },
         "cycle 3 (time 90): IF"},
        {"the flushing row may show the flushed words", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // While the taken bne is in EX, the addi at 3 has been fetched and the one at 2
             // decoded; their pcs stand from bit 4 up, in 0x30 and in 0x2027.
             rows[4].stages[0] = stage_field(0x30 | OP_ADDI); // the words it fetched and decoded
             rows[4].stages[1] = stage_field(0x2027);
         },
         ""},
        {"but no other word", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // The pc is 4 instead of the 3 that was fetched, so even an addi is refused, and the
             // message lists both values that would have passed.
             rows[4].stages[0] = stage_field(0x40 | OP_ADDI);
         },
         "cycle 5 (time 130): IF model empty or 0003 addi, hardware 0004 addi"},
        {"behind the halt any pc with the halt flag", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // 0xFF8 is pc 0xFF with the halt flag 8 set, a pc that the program never reaches; the
             // empty ID beside it is accepted too.
             rows.back().stages[0] = stage_field(0xFF8);
             rows.back().stages[1] = stage_field(0);
         },
         ""},
        {"behind the halt no other word", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // pc 0 without the halt flag, with 7 and 5 in the digits above the pc, which the
             // message prints as 0000 7 5 0.
             rows.back().stages[1] = stage_field(0x57003);
         },
         "cycle 10 (time 230): ID model empty or halt, hardware 0000 7 5 0"},
        {"HALT early", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // Ten rows shrink to eight and the eighth claims the halt, two cycles before the
             // model's.
             rows.resize(rows.size() - 2);
             rows.back().state = "HALT";
         },
         "cycle 8 (time 190): hardware HALT early, the model halts at cycle 10"},
        {"HALT late", true,
         [](std::vector<TableRow> &rows, TableForm &) {
             // The halt moves to an added row with count 000b, which is 11. The difference is
             // still named at cycle 10, where the model halts.
             rows.back().state = "RUN";
             TableRow later = rows.back();
             later.time = "250";
             later.count = "000b";
             later.state = "HALT";
             rows.push_back(later);
         },
         "cycle 10 (time 230): hardware HALT late, the model halts here"},
        {"the table ends first", true,
         [](std::vector<TableRow> &rows, TableForm &) { rows.resize(rows.size() - 3); },
         "cycle 8 (no row): the table ends first"},
        {"a missing count", true,
         [](std::vector<TableRow> &rows, TableForm &) { rows.erase(rows.begin() + 5); },
         "cycle 6 (no row): no row with ncycles 6"},
        {"an unknown count aligns to nothing", true,
         [](std::vector<TableRow> &rows, TableForm &) { rows[5].count = "00x6"; },
         "cycle 6 (no row): no row with ncycles 6"},
        {"in order the table ends first", false,
         [](std::vector<TableRow> &rows, TableForm &) { rows.pop_back(); },
         "cycle 10 (no row): the table ends first"},
        {"a field of four characters is unknown", true,
         [](std::vector<TableRow> &rows, TableForm &) { rows[0].stages[1] = "0000"; },
         "cycle 1 (time 50): ID model empty, hardware X"},
        {"a stray character is unknown", true,
         [](std::vector<TableRow> &rows, TableForm &) { rows[0].stages[2] = "00000000000g"; },
         "cycle 1 (time 50): EX model empty, hardware X"},
    };
    for (const Case &c : cases) {
        TableForm form;
        form.memory_wait = c.memory_wait;
        std::vector<TableRow> rows = rows_from_model(run_model(program), form);
        c.change(rows, form);
        Checked checked = check_text(table_text(rows, form), c.memory_wait ? "" : "order");
        // "first at " has 9 characters. A same verdict lacks it, and npos + 9 wraps round to 8;
        // the min keeps the start within the text, and the empty prefix expected there matches
        // whatever is left.
        std::string first = checked.verdict.substr(
            std::min(checked.verdict.size(), checked.verdict.find("first at ") + 9));
        bool same = checked.verdict.rfind("same: ", 0) == 0;
        // An empty `first` stands for a table that must agree, so acceptance is checked as
        // strictly as the differences are.
        EXPECT_EQ(same, *c.first == '\0') << c.rule << ": " << checked.verdict;
        EXPECT_EQ(first.rfind(c.first, 0), 0u) << c.rule << ": " << checked.verdict;
    }
}

TEST(Checker, TheLastNameAndValueOfALineAreReadWithoutTheLineFeed) {
    TableForm form; // the line ends with ncycles: its name and its values
    std::string table = table_text(rows_from_model(run_model({HALT_WORD}), form), form);
    std::string::size_type semicolon = table.find("ncycles;");
    ASSERT_NE(semicolon, std::string::npos);
    // Seven characters in is the semicolon itself. With it gone, the name ncycles is followed
    // directly by the line feed, which must not become part of it.
    table.erase(semicolon + 7, 1);
    EXPECT_EQ(check_text(table).verdict, "same: 4 cycles");
}

TEST(Checker, TheModelsLimitEndsTheComparisonAndAHaltAfterItIsNoDifference) {
    TableForm form;
    std::vector<TableRow> rows = rows_from_model(run_model({encode_rri(OP_BNE, 1, 0, -1)}), form);
    TableRow halt = rows.back();
    // The last row is cycle 255, so 40 more is the time of cycle 257, matching the count 0101. The
    // model has no cycle there to compare, and the extra row must not count against the table.
    halt.time = std::to_string(std::stoi(halt.time) + 40);
    halt.count = "0101";
    halt.state = "HALT";
    rows.push_back(halt);
    EXPECT_EQ(check_text(table_text(rows, form)).verdict,
              "same: 255 cycles (the model reached its 256-cycle limit)");
}

TEST(Checker, AHaltInWriteBackInThe256thCycleIsAHalt) {
    // r1 counts down from 50 in a loop of two words, two nops and a taken bne:
    // the halt reaches WB in the cycle that brings the count to 256.
    const PipelineRun &run =
        run_model({encode_rri(OP_ADDI, 1, 0, 50), 0, 0, 0, encode_rri(OP_ADDI, 1, 1, -1), 0,
                   encode_rri(OP_BNE, 1, 0, -3), HALT_WORD});
    ASSERT_TRUE(run.halted);
    // This guards the premise: the stopping cycle has the very number of the limit, so the checker
    // must tell a halt there from a run that was cut off.
    ASSERT_EQ(run.cycles[run.count - 1].number, CYCLE_LIMIT);
    TableForm form;
    std::vector<TableRow> rows = rows_from_model(run, form);
    Checked checked = check_text(table_text(rows, form));
    EXPECT_EQ(checked.verdict.find("limit"), std::string::npos) << checked.verdict;
    EXPECT_EQ(checked.verdict.rfind("same: ", 0), 0u) << checked.verdict;
    // Had the model been taken as cut off, this row would pass. Cycle 256 is at 50 + 255 * 20 =
    // 5150.
    rows.back().state = "RUN"; // the hardware runs on: the halt is checked
    EXPECT_NE(check_text(table_text(rows, form))
                  .verdict.find("cycle 256 (time 5150): hardware HALT late"),
              std::string::npos);
}

TEST(Checker, WithoutAStateColumnTheHaltIsNotChecked) {
    TableForm form;
    form.with_state = false;
    std::vector<TableRow> rows = rows_from_model(run_model({0, HALT_WORD}), form);
    // The halt alone has three cycle rows and a stopping row. The nop in front adds one, and
    // without a state column the stopping row is left out.
    EXPECT_EQ(rows.size(), 4u); // the cycle rows only
    EXPECT_EQ(check_text(table_text(rows, form)).verdict,
              "same: 4 cycles (halt not checked: no state column)");
}

TEST(Checker, TablesItCannotCheck) {
    // check_text compares with the last model run, so there has to be one even for tables refused
    // at their header.
    run_model({HALT_WORD});
    const std::string head = "%\n%\nOUTPUTS ";
    // A missing ncycles column is trouble when alignment by cycles is asked for; with no choice
    // given, the checker falls back to the order of the rows.
    struct Case {
        std::string table, align;
        TableTrouble trouble;
    } cases[] = {
        {head + "IF ID state ncycles;\nPATTERN\n", "", TABLE_WITHOUT_STAGES},
        {head + "if ID EX;\nPATTERN\n", "", TABLE_WITHOUT_STAGES}, // names are case-sensitive
        {head + "IF ID EX state;\nPATTERN\n", "cycles", TABLE_WITHOUT_NCYCLES},
        {head + "IF ID EX state;\nPATTERN\n", "", TABLE_READ}, // in order
        {"", "", TABLE_WITHOUT_STAGES},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check_text(c.table, c.align).trouble, c.trouble) << c.table;
}

TEST(ReadStage, IsStrictWhereTheConverterOnlyShows) {
    // The first four characters are skipped, and at least one hex digit must follow, with nothing
    // else behind them. 0x12, -123 and a blank before 12 are refused here, though strtoul would
    // read all three.
    struct Case {
        const char *field;
        bool known;
        unsigned value;
    } cases[] = {
        {"xxxx0123", true, 0x123},  {"a40800001005", true, 0x1005},
        {"00001", true, 1},         {"0000", false, 0},
        {"000", false, 0},          {"", false, 0},
        {"XXXXXXXXXXXX", false, 0}, {"00000x12", false, 0},
        {"0000012g", false, 0},     {"0000-123", false, 0},
        {"0000 12", false, 0},      {"0000FfFf", true, 0xFFFF},
    };
    for (const Case &c : cases) {
        StageReading reading = read_stage(c.field);
        EXPECT_EQ(reading.known, c.known) << c.field;
        EXPECT_EQ(reading.value, c.value) << c.field; // 0 when unknown
    }
}

TEST(Checker, InOrderTheRowsSkippedAsStallsAreNamedWithTheDifference) {
    // A row that wrongly repeats the one before is taken for a stall: the
    // difference shows at the next row, whose values are right, and names
    // the row skipped, which is the one at fault.
    const std::vector<Word> program{encode_rri(OP_ADDI, 1, 0, 1), encode_rri(OP_ADDI, 2, 0, 2),
                                    encode_rri(OP_ADDI, 3, 0, 3), HALT_WORD};
    TableForm form;
    form.memory_wait = false;
    std::vector<TableRow> rows = rows_from_model(run_model(program), form);
    ASSERT_GT(rows.size(), 4u);
    // The time is taken from the row that is about to repeat its neighbour, as this is the row the
    // verdict has to name.
    std::string at_fault = rows[2].time;
    for (int k = 0; k < 3; ++k)
        rows[2].stages[k] = rows[1].stages[k];
    Checked checked = check_text(table_text(rows, form), "order");
    EXPECT_NE(checked.verdict.find("; rows skipped as stalls: time " + at_fault),
              std::string::npos)
        << checked.verdict;
    // A second search from just behind the first hit finds nothing, so the note on skipped rows
    // appears once.
    EXPECT_EQ(checked.verdict.find("skipped", checked.verdict.find("skipped") + 1),
              std::string::npos);
    // By count nothing is skipped, and nothing says so.
    TableForm counted;
    // The same change in a table aligned by count: row 3 is compared as cycle 3, and the verdict
    // has no skipped rows to mention.
    std::vector<TableRow> by_count = rows_from_model(run_model(program), counted);
    for (int k = 0; k < 3; ++k)
        by_count[2].stages[k] = by_count[1].stages[k];
    EXPECT_EQ(check_text(table_text(by_count, counted)).verdict.find("skipped"),
              std::string::npos);
}

TEST(Checker, ConsecutiveCyclesSayingTheSameAreOneLine) {
    // Thirty addi and the halt: the hardware's HALT at row 10 comes early,
    // and every cycle after it has no row, for the same reason.
    std::vector<Word> program(30, encode_rri(OP_ADDI, 1, 1, 1));
    program.push_back(HALT_WORD);
    TableForm form;
    std::vector<TableRow> rows = rows_from_model(run_model(program), form);
    std::size_t model_rows = rows.size();
    // Cycles 1 to 10 remain, and the tenth now claims a halt that the model reaches much later.
    rows.resize(10);
    rows.back().state = "HALT";
    Checked checked = check_text(table_text(rows, form));
    int last = static_cast<int>(checked.run->model.count);
    // Cycle 10 differs by its early HALT and the last - 10 cycles after it by having no row, which
    // makes last - 9.
    EXPECT_EQ(checked.verdict.rfind("differs: " + std::to_string(last - 9) + " of ", 0), 0u)
        << checked.verdict;
    // The cycles without a row share one reason, so they are joined into a single line running
    // from 11 to the model's last cycle.
    EXPECT_EQ(checked.further, "cycles 11-" +
                                   std::to_string(checked.run->model.cycles[last - 1].number) +
                                   " (no row): the hardware halted at cycle 10\n");
    EXPECT_GT(model_rows, 30u);
}
