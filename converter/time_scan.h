// Reading the time of a pattern line, as the C library's %lg reads it.
//
// Times are nearly always plain decimals ("50", "12.5", "30.0005"); those are
// read here directly, giving the very double %lg gives, and their decimal
// digits are kept so that the time cell can be written without going through
// the C library either. Anything else (exponents, hexadecimal, inf, nan, more
// than fifteen digits) is left to %lg itself.
#ifndef CONVERTER_TIME_SCAN_H
#define CONVERTER_TIME_SCAN_H

#include <cstdint>

struct ScannedTime {
    double value = 0;
    // When `is_decimal`: value is the double nearest to
    // (negative ? -1 : 1) * digits * 10^exponent, digits below 10^15.
    bool is_decimal = false;
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// Scans `text` like sscanf(text, "%lg", ...): leading white space, then the
// longest number. Returns false when no number is there.
bool scan_time(const char *text, ScannedTime &time);

#endif
