#include "assembler/numbers.h"
#include "assembler/operands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The C library's own answers, held to 32 bits as where long is 32 bits wide:
// the host's wider long saturates later, but clamping its result gives the
// same number.
std::int32_t clamp32(long long value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(value);
}
std::int32_t library_strtol(const char *text, int base) {
    return clamp32(std::strtoll(text, nullptr, base));
}
bool library_is_integer(const char *text) {
    int value = 0;
    return std::sscanf(text, "%d", &value) == 1;
}

// Texts that probe every acceptance rule: white space, signs, prefixes, digits
// out of their base, and numbers past 32 and 64 bits.
const char *const probes[] = {
    "0",
    "7",
    "-0",
    "+5",
    "-64",
    "64",
    "65535",
    "65536",
    "-32768",
    "-32769",
    "32767",
    "32768",
    "017",
    "010",
    "08",
    "09",
    "018",
    "0x3F",
    "0X3f",
    "-0x40",
    "0x",
    "0xg",
    "0x-1",
    "00x5",
    "5abc",
    " 12",
    "\t\v\f\r\n-3",
    "- 3",
    "+-3",
    "--3",
    "+",
    "-",
    "",
    "abc",
    "r3",
    "x",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967295",
    "4294967296",
    "0xFFFFFFFF",
    "0x80000000",
    "-0x80000000",
    "-0x80000001",
    "037777777777",
    "040000000000",
    "99999999999999999999999",
    "-99999999999999999999999",
    "0x123456789abcdef0123",
    "1e5",
    "0b101",
    "\xff",
    "1",
    "1\xff",
};

} // namespace

TEST(Numbers, ReadLikeTheLibraryWithThirtyTwoBitLong) {
    for (const char *text : probes) {
        SCOPED_TRACE(std::string("text [") + text + "]");
        EXPECT_EQ(is_integer(text), library_is_integer(text));
        EXPECT_EQ(scan_decimal(text), library_strtol(text, 10));
        EXPECT_EQ(scan_integer(text), library_strtol(text, 0));
    }
}

TEST(Numbers, SaturateAtThirtyTwoBitsBeforeTheCutToSixteen) {
    struct Case {
        const char *text;
        std::int32_t value;
        std::int16_t cut;
    };
    const Case cases[] = {
        {"65535", 65535, -1},
        {"65536", 65536, 0},
        {"2147483648", INT32_MAX, -1}, // held at 0x7FFFFFFF, not 0x80000000
        {"0x80000000", INT32_MAX, -1}, // a 64-bit long would give 0 here
        {"-2147483649", INT32_MIN, 0},
        {"-0x80000001", INT32_MIN, 0},
        {"99999999999999999999999", INT32_MAX, -1},
        {"017", 15, 15},
        {"08", 0, 0},
        {"018", 1, 1},
        {"0x3F", 63, 63},
        {"-0x40", -64, -64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scan_integer(c.text), c.value);
        EXPECT_EQ(to_int16(scan_integer(c.text)), c.cut);
    }
    EXPECT_EQ(scan_decimal("0x5"), 0);
    EXPECT_EQ(scan_decimal("07"), 7);
    EXPECT_EQ(scan_decimal("010"), 10);
}
