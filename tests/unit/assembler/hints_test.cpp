#include "assembler/characters.h"
#include "assembler/hints.h"
#include "assembler/machine_code_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
    // A swap of neighbours costs one edit, but no edit may fall between the swapped letters: that
    // is why "abc" to "ca" is 3 and not 2 (swap to "ac", then insert the b). "loop" to "olpo" is
    // two separate swaps. Case counts, so "Loop" is one substitution away from "loop".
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
        // The distance must be the same in both directions, so each pair is tried both ways round.
        EXPECT_EQ(edit_distance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

TEST(MayReplace, OnlyEmptyFilesAndMachineCodeAsTheSimulatorsLoadIt) {
    struct Case {
        std::string contents;
        bool replaceable;
        long line; // of the first line of text
    } cases[] = {
        {"", true, 0},
        {"e071\n", true, 0},
        {"0000\nffff\n09af\n", true, 0},
        {"0000\ne071", true, 0},          // the last line without its line feed
        {"0000\nE071\n", true, 0},        // upper case
        {"0000\ne071\r\n", true, 0},      // a CR before the line feed
        {"0000\n\n  \ne071\n", true, 0},  // blank lines
        {"e071 0000\n", true, 0},         // several words on a line
        {"0xe071\n0000\ne07\n", true, 0}, // 0x, and digits the loader reads whole
        {"loop: halt\n", false, 1},       // a source
        {"0000\n\thalt\n", false, 2},     // a tab is no blank: the loader skips the field
        {"0000\n<HTML>\n", false, 2},     // a page
        {"0000\ne071 x\n", false, 2},
        {std::string("0000\ne071\0x\n", 11), false, 2}, // a NUL: the rest is never read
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

TEST(OddCharacter, NamesTheFirstCharacterOutsidePrintableAscii) {
    // The column is a byte offset from 0, or -1 when nothing odd is found; bytes is the length of
    // the whole UTF-8 sequence. For c2 a0 the code point is 2 * 64 + 0x20 = 0xA0. A malformed
    // sequence is reported by its first byte alone, with length 1.
    struct Case {
        std::string text;
        long column, bytes;
        const char *name;
    } cases[] = {
        {"addi r1, r1, 1\n", -1, 0, ""},
        {std::string("add\tr1,r2\0x", 11), -1, 0,
         ""}, // a tab, and a NUL, have warnings of their own
        {"addi\xc2\xa0r1", 4, 2, "U+00A0 (no-break space)"},
        {"x \xe2\x80\x93"
         "1",
         2, 3, "U+2013 (en dash)"},
        {"\xe2\x80\x9cx\xe2\x80\x9d", 0, 3, "U+201C (left double quotation mark)"},
        {"caf\xc3\xa9", 3, 2, "U+00E9"},
        {"\xf0\x9f\x98\x80", 0, 4, "U+1F600"},
        {"nop\fx", 3, 1, "U+000C (form feed)"},
        {"\x01", 0, 1, "U+0001 (a control character)"},
        {"a\xff", 1, 1, "the byte 0xff (no UTF-8)"},
        {"\xc0\x80", 0, 1, "the byte 0xc0 (no UTF-8)"},     // an overlong NUL
        {"\xe0\x80\xaf", 0, 1, "the byte 0xe0 (no UTF-8)"}, // an overlong '/'
        {"\xed\xa0\x80", 0, 1, "the byte 0xed (no UTF-8)"}, // a surrogate
        {"\xe2\x80", 0, 1, "the byte 0xe2 (no UTF-8)"},     // cut short
        {"\xa0", 0, 1, "the byte 0xa0 (no UTF-8)"},         // a continuation alone
    };
    for (const Case &c : cases) {
        // The length is passed along because the text may hold a NUL, which must not end the
        // search.
        OddCharacter odd = find_odd_character(c.text.data(), static_cast<long>(c.text.size()));
        EXPECT_EQ(odd.column, c.column) << c.text;
        EXPECT_EQ(odd.bytes, c.bytes) << c.text;
        EXPECT_EQ(odd.name, c.name) << c.text;
    }
}

TEST(CommentStart, IsTheFirstHashThatBeginsAWord) {
    // Without a comment the start is the line's length, 10 for "no comment". A comma ends a word,
    // so the hash at 7 in "add r1,#x" counts, while the one inside a#b is passed over for the one
    // at 15.
    struct Case {
        const char *line;
        long start;
    } cases[] = {
        {"# all of it", 0}, {"  add r1, r2, r3 # sum", 17},
        {"add r1,#x", 7},   {"lw r1, r0, a#b # x", 15},
        {"no comment", 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(comment_start(c.line, static_cast<long>(std::strlen(c.line))), c.start) << c.line;
}

TEST(BaseOffsetForm, IsOffsetThenRegisterInParentheses) {
    // The offset may be missing, negative or a label, and the register may be a bare number.
    for (const char *form : {"4(r2)", "(r2)", "data(r7)", "-8(r0)", "4(2)"})
        EXPECT_TRUE(is_base_offset_form(form)) << form;
    // Both parentheses, a register number between them and nothing after them are required.
    for (const char *other : {"r2", "4", "4(r2", "4(x)", "4(r2)x", "4()", "(r)"})
        EXPECT_FALSE(is_base_offset_form(other)) << other;
}
