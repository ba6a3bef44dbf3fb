// Reading the time of a pattern line, as the C library's %lg reads it.
//
// Times are nearly always plain decimals ("50", "12.5", "30.0005"); those are
// read here directly, giving the very double %lg gives, and their decimal
// digits are kept so that the time cell can be written without going through
// the C library either. Anything else (exponents, hexadecimal, inf, nan, more
// than fifteen digits) is left to scan_number.
#ifndef CONVERTER_TIME_SCAN_H
#define CONVERTER_TIME_SCAN_H

#include <cstdint>

struct ScannedTime {
    double value = 0;
    // When `is_decimal`: value is the double nearest to
    // (negative ? -1 : 1) * digits * 10^exponent, digits below 10^15 and
    // exponent 0 or below.
    bool is_decimal = false;
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// Reads a plain decimal, [sign] digits [. digits] of at most fifteen digits,
// at the start of `text` after white space, as %lg would read it there.
// Returns where it ends, or null when the text does not hold one (it may hold
// another kind of number). The number ends before a character that cannot
// continue it: %lg would stop there too.
const char *scan_decimal(const char *text, ScannedTime &time);

// The usual time of a pattern line, right-aligned: one or more blanks and
// then at most fifteen digits directly before the '>', read eight characters
// at a time. `end` is the
// line's terminating zero; nothing past it is read. Returns the place of the
// '>', with `time` as scan_decimal reads it, or null, leaving `time` as it
// was, when the line does not begin that way (scan_decimal then reads it).
const char *scan_whole_time(const char *text, const char *end, ScannedTime &time);

// Scans `text` like scan_number, keeping a plain decimal's digits.
bool scan_time(const char *text, ScannedTime &time);

#endif
