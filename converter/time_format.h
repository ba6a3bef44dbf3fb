// Writing the time cell: C's "%g" with an exponent of at least three digits.
//
// %g keeps six significant digits, drops trailing zeros, and uses the
// exponent form for times of a million or more and below 0.0001: 50, 12.5,
// 30.0005, 1.5e+007, 1e-005. This machine's C library writes two exponent
// digits; the table cells have three.
#ifndef CONVERTER_TIME_FORMAT_H
#define CONVERTER_TIME_FORMAT_H

#include "converter/time_scan.h"

#include <cstddef>

constexpr std::size_t TIME_TEXT_SIZE = 32; // room for any double so written

// Writes `time` into `text` (TIME_TEXT_SIZE bytes), zero-terminated, and
// returns its length. The digits of a plain decimal are used directly;
// otherwise the C library rounds the value.
std::size_t format_time(const ScannedTime &time, char *text);

#endif
