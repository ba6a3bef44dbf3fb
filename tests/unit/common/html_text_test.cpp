/*
 * Compares the result of escape_html with exact strings, apostrophes and empty text included.
 */
#include "common/html_text.h"

#include <gtest/gtest.h>

TEST(EscapeHtml, WritesTheFourMarkupCharactersAsEntitiesAndKeepsEveryOtherByte) {
    EXPECT_EQ(escape_html("a&b <c> \"d\" 'e'"), "a&amp;b &lt;c&gt; &quot;d&quot; 'e'");
    // The length 4 keeps the zero byte inside the string.
    EXPECT_EQ(escape_html(std::string("x\0y\n", 4)), std::string("x\0y\n", 4));
    EXPECT_EQ(escape_html(""), "");
}
