#include "time_scan.h"

#include <cstddef>
#include <cstdio>

namespace {

// Up to fifteen digits are below 2^53, an exact double, and so is every power
// of ten they can be divided by. One division of two exact doubles rounds
// once: it gives the double nearest to the decimal, as strtod does.
constexpr int MAX_DIGITS = 15;
const double powers_of_ten[MAX_DIGITS + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
// The value of the decimal digit at `p`, 10 or more for any other character.
unsigned digit_at(const char *p) { return static_cast<unsigned char>(*p) - unsigned('0'); }

} // namespace

const char *scan_decimal(const char *p, ScannedTime &time) {
    while (*p == ' ') // the padding of a right-aligned time column
        ++p;
    while (is_space(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return nullptr;
    std::uint64_t digits = 0; // wraps on a long number, which is then not taken
    const char *first = p;
    for (unsigned digit; (digit = digit_at(p)) < 10; ++p)
        digits = digits * 10 + digit;
    std::ptrdiff_t count = p - first, fraction = 0;
    if (*p == '.') {
        const char *point = p++;
        for (unsigned digit; (digit = digit_at(p)) < 10; ++p)
            digits = digits * 10 + digit;
        fraction = p - point - 1;
    }
    count += fraction;
    if (count == 0 || count > MAX_DIGITS) return nullptr;
    // A following exponent, or more of a number %lg reads, is not plain.
    if (*p == 'e' || *p == 'E' || *p == '.' || is_digit(*p)) return nullptr;
    double magnitude = static_cast<double>(digits);
    if (fraction > 0) magnitude /= powers_of_ten[fraction];
    time.value = negative ? -magnitude : magnitude;
    time.is_decimal = true;
    time.negative = negative;
    time.digits = digits;
    time.exponent = -static_cast<int>(fraction);
    return p;
}

bool scan_time(const char *text, ScannedTime &time) {
    const char *end = scan_decimal(text, time);
    if (end != nullptr && (*end == '\0' || is_space(*end))) return true;
    time.is_decimal = false;
    return std::sscanf(text, "%lg", &time.value) == 1;
}
