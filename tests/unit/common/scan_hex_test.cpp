/*
 * Holds two hexadecimal scanners to tables of texts and expected values. scan_hex must do what
 * sscanf does with "%x", so each of its rows is also run through the C library and both results
 * are compared. scan_hex_exactly is stricter and has a table of its own, with values up to 64
 * bits.
 */
#include "common/scan_hex.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct HexCase {
    const char *text;
    bool read;
    unsigned value;
};

// The number is built in 64 bits, negated if signed, then cut to its low 32 bits: 123456789 gives
// 0x23456789, and -ffff gives 0 - 0xFFFF = 0xFFFF0001.
const HexCase hex_cases[] = {
    {"e071", true, 0xE071},
    {"E071\n", true, 0xE071},
    {" \t\n\v\f\r7", true, 7},
    {"0x1F", true, 0x1F},
    {"0X1f", true, 0x1F},
    {"0x", true, 0},
    {"0xg", true, 0},
    {"-0x", true, 0},
    {"00x5", true, 0},
    {"12zz", true, 0x12},
    {"+ff", true, 0xFF},
    {"-1", true, 0xFFFFFFFF},
    {"-ffff", true, 0xFFFF0001},
    {"-0x1", true, 0xFFFFFFFF},
    {"ffffffff", true, 0xFFFFFFFF},
    {"100000000", true, 0},
    {"123456789", true, 0x23456789},
    {"fffffffffffffffff", true, 0xFFFFFFFF},  // beyond 64 bits: saturates
    {"-fffffffffffffffff", true, 0xFFFFFFFF}, // and the sign no longer counts
    {"ffffffffffffffff", true, 0xFFFFFFFF},   // exactly 64 bits
    {"-8000000000000000", true, 0},
    {"00000000000000000000ff", true, 0xFF}, // leading zeros do not fill the 64 bits
    {"-0x000000000000000000001", true, 0xFFFFFFFF},
    {"0000010000000000000000", true, 0xFFFFFFFF}, // seventeen digits after them do
    {"", false, 0},
    {"\n", false, 0},
    {"x5", false, 0},
    {"g", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"- 5", false, 0},
    {"\"5\"", false, 0},
};

TEST(ScanHex, ReadsAsFormattedInputReadsPercentX) {
    for (const HexCase &c : hex_cases) {
        // A start value that no row expects, so a failed scan that wrote to its output would show.
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(scan_hex(c.text, &value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 0xDEADBEEF) << c.text;

        // Starts from the same value, so the two also agree when neither scan stores anything.
        unsigned library = 0xDEADBEEF;
        EXPECT_EQ(std::sscanf(c.text, "%x", &library) == 1, c.read) << c.text;
        EXPECT_EQ(library, value) << c.text;
    }
}

// Digits and nothing else: what "%x" would read past (a sign, 0x, blanks,
// trailing text) makes the value unknown.
TEST(ScanHexExactly, TakesOnlyDigitsThroughToTheEnd) {
    const struct {
        const char *text;
        bool read;
        std::uint64_t value;
    } cases[] = {
        {"0", true, 0},
        {"00321050", true, 0x321050},
        {"aBcD", true, 0xABCD},
        {"", false, 0},
        {"XXXX", false, 0},
        {"12 ", false, 0},
        {" 12", false, 0},
        {"0x12", false, 0},
        {"-1", false, 0},
        {"12g", false, 0},
        {"11112222333344445", true, 0x1112222333344445},
    };
    for (const auto &c : cases) {
        std::uint64_t value = 7;
        EXPECT_EQ(scan_hex_exactly(c.text, value), c.read) << c.text;
        // After a refusal the value is not compared; the test leaves open what it holds then.
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
