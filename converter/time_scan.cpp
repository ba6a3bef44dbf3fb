#include "time_scan.h"

#include <cstdio>

namespace {

constexpr int MAX_DIGITS = 15; // below 2^53: the digits are an exact double
constexpr int MAX_POWER = 22;  // 10^22 is the largest exact power of ten

// Exact powers of ten. One multiplication or division of two exact doubles
// rounds once, so it gives the double nearest to the decimal, as strtod does.
const double powers_of_ten[MAX_POWER + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Adds one digit to the significand; false when it would no longer be exact.
bool take_digit(ScannedTime &time, int &count, char c) {
    if (time.digits == 0 && c == '0') return true; // leading zeros count for nothing
    if (count == MAX_DIGITS) return false;
    time.digits = time.digits * 10 + (c - '0');
    ++count;
    return true;
}

// Reads [sign] digits [. digits] followed by white space or the end of the
// text; false for anything else, which %lg then reads.
bool scan_plain_decimal(const char *p, ScannedTime &time) {
    while (is_space(*p))
        ++p;
    time.negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return false;
    bool any_digit = false;
    int count = 0;
    for (; is_digit(*p); ++p, any_digit = true) {
        if (!take_digit(time, count, *p)) return false;
    }
    if (*p == '.') {
        for (++p; is_digit(*p); ++p, any_digit = true) {
            if (!take_digit(time, count, *p)) return false;
            --time.exponent;
        }
    }
    if (!any_digit || !(*p == '\0' || is_space(*p)) || time.exponent < -MAX_POWER) return false;
    double magnitude = static_cast<double>(time.digits);
    magnitude = time.exponent < 0 ? magnitude / powers_of_ten[-time.exponent] : magnitude;
    time.value = time.negative ? -magnitude : magnitude;
    time.is_decimal = true;
    return true;
}

} // namespace

bool scan_time(const char *text, ScannedTime &time) {
    time = ScannedTime{};
    if (scan_plain_decimal(text, time)) return true;
    time = ScannedTime{};
    return std::sscanf(text, "%lg", &time.value) == 1;
}
