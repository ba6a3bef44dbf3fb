/*
 * Checks the quoted form in which write_json_string writes a C string to a stream. The helper
 * as_json lets it write into memory and returns the bytes, which the tests compare with the exact
 * JSON text expected.
 */
#include "common/json_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string as_json(const std::string &text) {
    char *bytes = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&bytes, &size);
    write_json_string(out, text.c_str());
    // Closing comes before the reading: open_memstream brings `bytes` and `size` up to date only
    // on a flush or close. The buffer then belongs to the caller, hence the free below.
    std::fclose(out);
    std::string json(bytes, size);
    std::free(bytes);
    return json;
}

} // namespace

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(as_json("prog.hex"), "\"prog.hex\"");
    EXPECT_EQ(as_json("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(as_json("tab\there\x7f\n"), "\"tab\\u0009here\\u007f\\u000a\"");
}

TEST(JsonString, KeepsValidUtf8AndReplacesEveryOtherByte) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(as_json("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
              "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"");
    struct Case {
        const char *bytes;
        // One replacement for each byte, not for each broken sequence: E2 82 gives two.
        int replaced;
    } cases[] = {
        {"\xFF", 1},             // never in UTF-8
        {"\xE9\xE8", 2},         // Latin-1
        {"\x80", 1},             // a continuation alone
        {"\xC3", 1},             // a character cut by the end
        {"\xE2\x82", 2},         // cut after two of three bytes
        {"\xC0\xAF", 2},         // an overlong '/'
        {"\xE0\x80\xAF", 3},     // overlong in three bytes
        {"\xED\xA0\x80", 3},     // a surrogate
        {"\xF4\x90\x80\x80", 4}, // above U+10FFFF
    };
    for (const Case &c : cases) {
        std::string expected = "\"";
        for (int i = 0; i < c.replaced; ++i)
            expected += replacement;
        expected += '"';
        EXPECT_EQ(as_json(c.bytes), expected) << c.bytes;
    }
    // The text after a bad byte survives.
    EXPECT_EQ(as_json("\xFF.hex"), "\"" + replacement + ".hex\"");
}
