/*
 * Checks how a source line is cut into a label, a mnemonic and up to three operands, and how lines
 * without a statement are passed over. Splitting works on a writable line and yields pointers,
 * null for a part that is absent. The tests turn these into Parts, which own their strings, and
 * compare whole statements at once. The last test goes through a LineReader on a real file, so
 * line ends and long lines are covered as well.
 */
#include "assembler/statement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A statement as texts; "-" stands for none.
struct Parts {
    // Owned strings rather than pointers, so a result can be kept after its line is gone and
    // compared by content.
    std::string label, opcode, operand1, operand2, operand3;
};
bool operator==(const Parts &a, const Parts &b) {
    return a.label == b.label && a.opcode == b.opcode && a.operand1 == b.operand1 &&
           a.operand2 == b.operand2 && a.operand3 == b.operand3;
}
std::ostream &operator<<(std::ostream &out, const Parts &p) {
    return out << "[" << p.label << "|" << p.opcode << "|" << p.operand1 << "|" << p.operand2 << "|"
               << p.operand3 << "]";
}

// Null becomes "-" while an empty text stays empty. That keeps the lone colon, whose label is "",
// apart from a line with no label at all.
std::string text_of(const char *text) { return text != nullptr ? text : "-"; }

Parts parts_of(const Statement &s) {
    return {text_of(s.label), text_of(s.opcode), text_of(s.operand1), text_of(s.operand2),
            text_of(s.operand3)};
}

} // namespace

TEST(SplitStatement, CutsLabelMnemonicAndThreeOperands) {
    const struct {
        const char *line;
        Parts parts;
    } cases[] = {
        {"add r1,r2,r3\n", {"-", "add", "r1", "r2", "r3"}},
        {"  add\tr1 , r2,,r3\n", {"-", "add", "r1", "r2", "r3"}},
        {"loop: add r1, r2, r3\n", {"loop", "add", "r1", "r2", "r3"}},
        {"loop:\tadd r1,r2,r3\n", {"loop", "add", "r1", "r2", "r3"}},
        {"loop:add r1,r2,r3\n", {"-", "loop:add", "r1", "r2", "r3"}}, // one token before the blank
        {"a,b: nop\n", {"a,b", "nop", "-", "-", "-"}}, // a comma does not end the first token
        {"a:b: nop\n", {"a:b", "nop", "-", "-", "-"}},
        {"add,r1 r2\n", {"-", "add,r1", "r2", "-", "-"}},
        {": halt\n", {"", "halt", "-", "-", "-"}},           // a lone colon: the empty label
        {"loop:\n", {"loop", "-", "-", "-", "-"}},           // a label alone
        {"loop:", {"loop", "-", "-", "-", "-"}},             // ... on a last line without a feed
        {"loop: # note\n", {"loop", "#", "note", "-", "-"}}, // # is only special first
        {"halt # stop here\n", {"-", "halt", "#", "stop", "here"}},
        {"add r1 r2 r3 # ignored\n", {"-", "add", "r1", "r2", "r3"}},
        {"lw r1,r0,data\r", {"-", "lw", "r1", "r0", "data\r"}}, // a CR not before a feed is text
        {"sys\v5\n", {"-", "sys\v5", "-", "-", "-"}},
    };
    for (const auto &c : cases) {
        // split_statement takes a pointer to writable characters, which a string literal is not,
        // so it gets a copy. The copy must live until the parts have been compared.
        std::string line = c.line;
        Statement statement;
        ASSERT_TRUE(split_statement(&line[0], statement)) << c.line;
        EXPECT_EQ(parts_of(statement), c.parts) << c.line;
    }
}

// A false return means there is no statement: the line is empty, holds just blanks and line ends,
// or has # as its first character after the blanks.
TEST(SplitStatement, BlankAndCommentLinesHoldNone) {
    for (const char *text : {"", "\n", " \t \n", "# comment\n", "#\n", "   #add r1,r2,r3\n"}) {
        std::string line = text;
        Statement statement;
        EXPECT_FALSE(split_statement(&line[0], statement)) << text;
    }
    // Only blanks, tabs and line ends separate the first tokens; a comma alone is a mnemonic.
    std::string line = ",\n";
    Statement statement;
    ASSERT_TRUE(split_statement(&line[0], statement));
    EXPECT_STREQ(statement.opcode, ",");
}

TEST(ReadStatement, SkipsLinesWithoutStatementsAndReadsLongLinesWhole) {
    std::string long_comment(200000, 'x');
    // Seven lines, four of them without a statement: an empty one, a comment, a bare CR LF and one
    // of blanks. The CR after the 5 must vanish with the line feed, and the 200000 characters must
    // arrive as one operand.
    std::string source = "\n# heading\n\r\nstart: lli r1, 5\r\n   \n" + std::string("halt ") +
                         long_comment + "\nbeq r1\n";
    std::FILE *file = std::tmpfile();
    std::fwrite(source.data(), 1, source.size(), file);
    std::rewind(file);
    LineReader reader;
    line_reader_open(reader, file);
    std::vector<Parts> seen;
    Statement statement;
    // The parts are copied before the next read, so nothing here depends on the statement's texts
    // outliving their line.
    while (read_statement(reader, statement))
        seen.push_back(parts_of(statement));
    std::fclose(file);
    std::vector<Parts> expected = {
        {"start", "lli", "r1", "5", "-"},
        {"-", "halt", long_comment, "-", "-"},
        {"-", "beq", "r1", "-", "-"},
    };
    // `beq r1` comes through with its single operand: splitting does not judge whether the
    // operands suffice.
    EXPECT_EQ(seen, expected);
}
