/*
 * Compares the text that put_hex, put_upper_hex and put_decimal lay out with what snprintf
 * produces for the same numbers.
 */
#include "common/text_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// The put functions return the end of what they wrote, and the string is built from that range, so
// no terminating zero is needed.
std::string laid_out(char *(*put)(char *, unsigned, int), unsigned value, int digits) {
    char text[32];
    return std::string(text, put(text, value, digits));
}

} // namespace

TEST(TextLayout, WritesNumbersAsTheCLibraryConversions) {
    // 0x12345 with 4 digits must give all five: the count is a minimum width.
    const unsigned values[] = {0, 7, 0xA, 0xff, 0x1F, 0xE071, 0xFFFF, 0x12345, 0xFFFFFFFF};
    for (unsigned v : values) {
        for (int digits : {1, 2, 4}) {
            char lower[32], upper[32];
            std::snprintf(lower, sizeof lower, "%0*x", digits, v);
            std::snprintf(upper, sizeof upper, "%0*X", digits, v);
            EXPECT_EQ(laid_out(put_hex, v, digits), lower) << v << " " << digits;
            EXPECT_EQ(laid_out(put_upper_hex, v, digits), upper) << v << " " << digits;
        }
    }
    for (int v : {0, 9, 10, 256, -1, -32768, INT_MAX, INT_MIN}) {
        char expected[32], text[32];
        std::snprintf(expected, sizeof expected, "%d", v);
        EXPECT_EQ(std::string(text, put_decimal(text, v)), expected) << v;
    }
}
