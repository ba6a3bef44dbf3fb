// The mnemonic table and its index, against what each statement must make.
#include "assembler/assemble.h"
#include "assembler/mnemonics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The index must undo the table: the name of row m has to lead back to m, so a name standing in
// two rows would fail for one of them.
TEST(Mnemonics, EveryNameIsFoundAndNothingElse) {
    for (int m = 0; m < MNEMONIC_COUNT; ++m)
        EXPECT_EQ(find_mnemonic(mnemonic_name(m)), m) << mnemonic_name(m);
    // Near misses: another case, a shortened name, a longer one, a trailing blank and a doubled
    // name. The lookup must compare the whole name and not stop at a common start.
    for (const char *other : {"", "ADD", "ad", "addx", "halt ", ".spacex", "sub", "jalrjalr"})
        EXPECT_EQ(find_mnemonic(other), MNEMONIC_UNKNOWN) << other;
}

// Each mnemonic's statement with the operands its form takes, assembled: its
// words and their count are what the table says.
TEST(Mnemonics, EachStatementMakesTheWordsItsRowSays) {
    struct Case {
        const char *statement;
        int mnemonic;
        // Four hex digits a word, a blank between words. movi of 0x1234 gives 6448, whose low ten
        // bits 0x48 stand for 0x1200, and 24b4, whose low seven bits add 0x34.
        const char *words;
    } cases[] = {
        {"add r1, r2, r3", OP_ADD, "0503"},
        {"addi r1, r2, -1", OP_ADDI, "257f"},
        {"nand r1, r2, r3", OP_NAND, "4503"},
        {"lui r1, 0x1234", OP_LUI, "6448"},
        {"sw r1, r2, 3", OP_SW, "8503"},
        {"lw r1, r2, 3", OP_LW, "a503"},
        {"bne r1, r2, -2", OP_BNE, "c57e"},
        {"jalr r7, r2", OP_JALR, "fd00"},
        {"nop", MNEMONIC_NOP, "0000"},
        {"halt", MNEMONIC_HALT, "e071"},
        {"lli r1, 0x1234", MNEMONIC_LLI, "24b4"},
        {"movi r1, 0x1234", MNEMONIC_MOVI, "6448 24b4"},
        {".fill -2", MNEMONIC_FILL, "fffe"},
        {".space 3", MNEMONIC_SPACE, "0000 0000 0000"},
        {"sys 3", MNEMONIC_SYS, "e013"},
        {"exc 1", MNEMONIC_EXC, "e071"},
    };
    for (const Case &c : cases) {
        std::string source = std::string(c.statement) + "\n";
        std::FILE *in = std::tmpfile();
        std::fputs(source.c_str(), in);
        std::rewind(in);
        AssemblyResult run = assemble({in, "in.asm"});
        std::fclose(in);
        ASSERT_TRUE(run.assembled) << c.statement << ": " << run.error;
        std::string words;
        for (Word w : run.words) {
            char text[8];
            std::snprintf(text, sizeof text, "%s%04x", words.empty() ? "" : " ",
                          static_cast<unsigned>(w));
            words += text;
        }
        EXPECT_EQ(words, c.words) << c.statement;
        // A statement without operands has no blank: find gives npos and substr keeps the whole
        // text. Otherwise the position found in source also fits the statement, as source differs
        // just by the line feed at its end.
        EXPECT_EQ(find_mnemonic(std::string(c.statement).substr(0, source.find(' ')).c_str()),
                  c.mnemonic);
        int expected_words = mnemonic_facts(c.mnemonic).words;
        // A COUNTED row gives no fixed number to compare with; there the comparison of the word
        // texts above also settles the count.
        if (expected_words != COUNTED) {
            EXPECT_EQ(static_cast<int>(run.words.size()), expected_words) << c.statement;
        }
    }
}

} // namespace
