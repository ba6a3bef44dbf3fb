#include "converter/time_format.h"
#include "converter/time_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The time cell of a time part as written in a pattern line, or "(skipped)"
// when it does not scan.
std::string time_cell(const char *text) {
    ScannedTime time;
    if (!scan_time(text, time)) return "(skipped)";
    char cell[TIME_TEXT_SIZE];
    std::size_t length = format_time(time, cell);
    EXPECT_EQ(std::strlen(cell), length) << text;
    return cell;
}

// The C library's %g with its exponent widened to three digits.
std::string widened_g(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string cell = text;
    std::size_t e = cell.find('e');
    if (e == std::string::npos) return cell;
    std::string digits = cell.substr(e + 2);
    while (digits.size() < 3)
        digits = "0" + digits;
    return cell.substr(0, e + 2) + digits;
}

} // namespace

TEST(TimeCell, IsPercentGWithThreeExponentDigits) {
    struct Case {
        const char *text, *cell;
    } cases[] = {
        {"50", "50"},
        {"  12.5", "12.5"}, // leading blanks, as in a pattern line
        {"30.0005", "30.0005"},
        {"49.9995", "49.9995"},
        {"50.000", "50"}, // trailing zeros dropped
        {"0", "0"},
        {"-0", "-0"},
        {"-7.25", "-7.25"},
        {"+.5", "0.5"},
        {"123456", "123456"},
        {"999999", "999999"},
        {"1000000", "1e+006"}, // a million: exponent form
        {"1e6", "1e+006"},
        {"15000000", "1.5e+007"},
        {"999999.5", "1e+006"}, // rounds up into the next decade
        {"999999.4", "999999"},
        {"1234567", "1.23457e+006"},
        {"1234565", "1.23456e+006"}, // an exact tie goes to the even digit
        {"1234575", "1.23458e+006"},
        {"0.0001", "0.0001"},
        {"0.00001", "1e-005"}, // below 0.0001: exponent form
        {"0.000123456789", "0.000123457"},
        {"1e100", "1e+100"},
        {"1e-300", "1e-300"},
        {"1.5e+300", "1.5e+300"},
        {"0x10", "16"}, // %lg reads hexadecimal too
        {"50abc", "50"},
        {"inf", "inf"},
        {"-nan", "-nan"},
        {"abc", "(skipped)"},
        {"", "(skipped)"},
        {".", "(skipped)"},
        {"-", "(skipped)"},
        {"  ", "(skipped)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(time_cell(c.text), c.cell) << '"' << c.text << '"';
}

TEST(TimeCell, AgreesWithTheCLibraryOnGeneratedTimes) {
    // Decimals of 1 to 17 digits, many of them ties and runs of 9s, with and
    // without an exponent: the scanned value must be strtod's, the cell %g's.
    std::mt19937 random(12345);
    for (int i = 0; i < 200000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        int digits = 1 + random() % 17, point = random() % (digits + 1);
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0) text += '.';
            const char common[] = "0123456789995000";
            text += common[random() % 16];
        }
        if (random() % 6 == 0) text += "e" + std::to_string(static_cast<int>(random() % 30) - 15);
        ScannedTime time;
        ASSERT_TRUE(scan_time(text.c_str(), time)) << text;
        double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&time.value, &expected, sizeof expected), 0) << text;
        ASSERT_EQ(time_cell(text.c_str()), widened_g(expected)) << text;
    }
}

TEST(WholeTime, ReadsWhatTheDecimalScanReads) {
    // Blanks and digits around the eight of a word, the fifteen-digit limit,
    // other forms left to the decimal scan, and lines that end too soon.
    const char *lines[] = {
        "         0> 1 1 = 0001",
        "   2000030> 0 0 = 0002",
        "50> = 1 2 3 4",
        "        12345678> = 0",
        "  123456789> = 0 0",
        "123456789012345> = 1",
        "1234567890123456> = 1",
        "0000000000000042> = 1",
        "   007> 1 = 2 3",
        "        > 1 = 2 3 4",
        "   12.5> 1 = 2 3",
        "   +12> 1 = 2 3",
        "   -12> 1 = 2 3",
        "\t12> 1 = 2 3 4 5",
        "   12 > 1 = 2 3",
        "   1e3> 1 = 2 3",
        "   0x10> 1 = 2 3",
        "   12",
        "50>",
        "                 7>",
        "   12\"> 1 = 2 3",
    };
    for (const char *line : lines) {
        const char *end = line + std::strlen(line);
        ScannedTime whole, decimal;
        whole.value = decimal.value = -1;
        const char *gt = scan_whole_time(line, end, whole);
        const char *stop = scan_decimal(line, decimal);
        if (gt == nullptr) {
            EXPECT_EQ(whole.value, -1) << line; // left as it was
            continue;
        }
        ASSERT_EQ(gt, stop) << line;
        EXPECT_EQ(*gt, '>') << line;
        EXPECT_EQ(whole.value, decimal.value) << line;
        EXPECT_EQ(whole.digits, decimal.digits) << line;
        EXPECT_EQ(whole.exponent, decimal.exponent) << line;
        EXPECT_TRUE(whole.is_decimal && !whole.negative) << line;
    }
}

TEST(WholeTime, TakesTheUsualTimes) {
    const struct {
        const char *line;
        std::uint64_t digits;
    } cases[] = {{"         0> 1 1 = 0001", 0},
                 {"   2000030> 0 0 = 0002", 2000030},
                 {" 123456789012345> = 1", 123456789012345u},
                 {"  123456789> = 0 0", 123456789}};
    for (const auto &c : cases) {
        ScannedTime time;
        const char *gt = scan_whole_time(c.line, c.line + std::strlen(c.line), time);
        ASSERT_NE(gt, nullptr) << c.line;
        EXPECT_EQ(time.digits, c.digits) << c.line;
    }
    // An unpadded time is left to the decimal scan.
    const char unpadded[] = "50> 1 0 = 0003 00A1";
    ScannedTime time;
    EXPECT_EQ(scan_whole_time(unpadded, unpadded + std::strlen(unpadded), time), nullptr);
}
