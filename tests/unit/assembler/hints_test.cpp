#include "hints.h"
#include "machine_code_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
    struct Case {
        const char *a, *b;
        int distance;
    } cases[] = {
        {"loop", "loop", 0},   {"lopp", "loop", 1},          {"lop", "loop", 1},
        {"looop", "loop", 1},  {"Loop", "loop", 1},          {"", "end", 3},
        {"done", "", 4},       {"kitten", "sitting", 3},     {"ab", "ba", 1},
        {"hlt", "halt", 1},    {"x", "exactly15chars_", 14}, {"cuont", "count", 1},
        {"agian", "again", 1}, {"ahlt", "halt", 1},          {"abc", "ca", 3},
        {"loop", "olpo", 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(edit_distance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(edit_distance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

TEST(MayReplace, OnlyEmptyFilesAndMachineCode) {
    struct Case {
        std::string contents;
        bool replaceable;
        long line; // of the first line of text
    } cases[] = {
        {"", true, 0},
        {"e071\n", true, 0},
        {"0000\nffff\n09af\n", true, 0},
        {"0000\ne071", true, 0},      // the last line without its line feed
        {"loop: halt\n", false, 1},   // a source
        {"0000\nE071\n", false, 2},   // upper case: not what the assembler writes
        {"0000\ne07\n", false, 2},    // too short
        {"0000\ne0711\n", false, 2},  // too long
        {"0000\ne071\r\n", false, 2}, // a CR
        {"0000\n\n", false, 2},       // a blank line
        {"0000\ne0", false, 2},       // cut short
    };
    const char *name = "may_replace_test.hex";
    for (const Case &c : cases) {
        std::FILE *file = std::fopen(name, "wb");
        std::fwrite(c.contents.data(), 1, c.contents.size(), file);
        std::fclose(file);
        TextFound found;
        EXPECT_EQ(may_replace(name, found), c.replaceable) << c.contents;
        EXPECT_EQ(found.line, c.line) << c.contents;
    }
    std::remove(name);
    TextFound found;
    EXPECT_TRUE(may_replace("no-such-file.hex", found));
    EXPECT_TRUE(may_replace("/dev/null", found));
    EXPECT_TRUE(may_replace(".", found)); // not a regular file: opening it fails as before
}
