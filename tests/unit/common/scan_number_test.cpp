#include "common/scan_number.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(NumberScan, ReadsWhatTheCLibrarysPercentLgReads) {
    // The forms around the two places where %lg gives up and strtod does not
    // ("0x" alone, a partial "infinity"), and those where another C library's
    // %lg reads less than strtod: value and success must be this one's %lg's.
    const char *texts[] = {
        "30e;",     "1e+",      "1e-",       "1e+-3",    "0x1Ep", "0x1p",  "0x1e+2", "0X1P-2",
        "0x1.8p1",  "0x",       "0X",        "+0x",      "-0x",   " \t0x", "0xg",    "0x;",
        "0x-",      "0xx",      "0xp1",      "0x.",      "0x.g",  "0x.p",  "0x..",   "0x.1",
        "0x0",      "00x",      "0xe",       "inf",      "INF",   "infx",  "infi",   "infin",
        "INFINIT",  "infinity", "infinityx", "-infinit", "in",    "nan",   "nan(",   "nan()",
        "nan(12)",  "-nan",     "na",        ".5",       ".",     ".e1",   "-.e",    "+",
        "",         "  7",      "1.e3",      "1.5e3.2",  "1,5",   "1e400", "1e-400", "4.9e-324",
        "2.4e-324",
    };
    for (const char *text : texts) {
        double expected = -1, actual = -1;
        bool scanned = std::sscanf(text, "%lg", &expected) == 1;
        EXPECT_EQ(scan_number(text, actual), scanned) << '"' << text << '"';
        if (expected == expected)
            EXPECT_EQ(actual, expected) << '"' << text << '"';
        else
            EXPECT_NE(actual, actual) << '"' << text << '"';
    }
}
