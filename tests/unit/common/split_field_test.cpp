#include "common/split_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks a whole line the way the loader and the converter do, returning the
// fields; the last one is whatever remains when split_field gives up.
std::vector<std::string> walk(std::string line, char delimiter) {
    std::vector<std::string> fields;
    char *field = &line[0];
    for (;;) {
        char *rest = split_field(field, delimiter);
        fields.push_back(field);
        if (rest == nullptr) return fields;
        field = rest;
    }
}

} // namespace

TEST(SplitField, CutsLinesIntoFields) {
    struct Case {
        const char *line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a b c", {"a", "b", "c"}},
        {" a", {"", "a"}},                      // delimiter first: empty field
        {"a  b", {"a", "", "b"}},               // two in a row: empty field between
        {"a \"b c\" d", {"a", "\"b c\"", "d"}}, // quotes kept, blank inside ignored
        {"a \"b c d", {"a", "\"b c d"}},        // unclosed quote: rest is one field
        {"abc", {"abc"}},                       // no delimiter
        {"", {""}},
        {"x y\n", {"x", "y\n"}}, // last field keeps the terminator
        {"\"\" z", {"\"\"", "z"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(c.line, ' '), c.fields) << '[' << c.line << ']';
}

TEST(SplitField, ReturnsTheRestAndLeavesTextUnchangedWithoutDelimiter) {
    char line[] = "ab;cd;";
    char *rest = split_field(line, ';');
    ASSERT_EQ(rest, line + 3);
    EXPECT_STREQ(line, "ab");
    EXPECT_STREQ(rest, "cd;");

    char unclosed[] = "a \"b;c";
    EXPECT_EQ(split_field(unclosed, ';'), nullptr);
    EXPECT_STREQ(unclosed, "a \"b;c");
}

TEST(SplitField, NullInNullOut) { EXPECT_EQ(split_field(nullptr, ' '), nullptr); }
