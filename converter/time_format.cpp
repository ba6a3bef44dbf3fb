#include "converter/time_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int PRECISION = 6;                     // %g's significant digits
constexpr std::uint32_t ONE_DIGIT_LESS = 100000; // 10^(PRECISION - 1)
constexpr int MIN_PLAIN_EXPONENT = -4;           // below it, and from PRECISION on: exponent form
constexpr int EXPONENT_DIGITS = 3;

// Lays out %g from the six significant digits `digits` (ONE_DIGIT_LESS ..
// 10 * ONE_DIGIT_LESS - 1, or 0 for zero), `exponent` being the power of ten
// of the first one.
std::size_t lay_out(bool negative, std::uint32_t digits, int exponent, char *text) {
    // The digits are copied eight at a time, what follows them overwritten
    // or left beyond the end (the text has the room): a copy of a fixed size
    // is a move, where one of a varying size is a call.
    char d[16] = {};
    for (int i = PRECISION - 1; i >= 0; --i, digits /= 10)
        d[i] = static_cast<char>('0' + digits % 10);
    int kept = PRECISION; // trailing zeros are dropped
    while (kept > 1 && d[kept - 1] == '0')
        --kept;

    char *p = text;
    if (negative) *p++ = '-';
    if (exponent < MIN_PLAIN_EXPONENT || exponent >= PRECISION) {
        *p++ = d[0];
        if (kept > 1) {
            *p++ = '.';
            std::memcpy(p, d + 1, 8);
            p += kept - 1;
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        // A double's exponent has at most three digits.
        int magnitude = exponent < 0 ? -exponent : exponent;
        static_assert(EXPONENT_DIGITS == 3, "three exponent digits");
        *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent >= 0) {
        int whole = exponent + 1;
        std::memcpy(p, d, 8);
        p += whole;
        if (kept > whole) {
            *p++ = '.';
            std::memcpy(p, d + whole, 8);
            p += kept - whole;
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > exponent; --i)
            *p++ = '0';
        std::memcpy(p, d, 8);
        p += kept;
    }
    *p = '\0';
    return p - text;
}

// The digits of n, counted against the powers of ten (n below 10^19).
int digit_count(std::uint64_t n) {
    static const std::uint64_t powers[] = {10u,
                                           100u,
                                           1000u,
                                           10000u,
                                           100000u,
                                           1000000u,
                                           10000000u,
                                           100000000u,
                                           1000000000u,
                                           10000000000u,
                                           100000000000u,
                                           1000000000000u,
                                           10000000000000u,
                                           100000000000000u,
                                           1000000000000000u,
                                           10000000000000000u,
                                           100000000000000000u,
                                           1000000000000000000u};
    int count = 1;
    while (count <= 18 && n >= powers[count - 1])
        ++count;
    return count;
}

// Rounds a plain decimal of at most fifteen digits to six, as the C library
// rounds its double. The double lies so close to the decimal that it rounds
// the same way, except on a tie (the dropped digits exactly 5000...): a whole
// number is its double exactly and the tie goes to the even digit; otherwise
// the double's own side decides, and this returns false.
bool round_decimal(const ScannedTime &time, std::uint32_t &digits, int &exponent) {
    std::uint64_t n = time.digits;
    if (n == 0) {
        digits = 0, exponent = 0;
        return true;
    }
    int count = digit_count(n);
    exponent = time.exponent + count - 1;
    for (int i = count; i < PRECISION; ++i)
        n *= 10;
    // The digits beyond six are dropped one by one (a division by the
    // constant 10 is a multiplication): what matters is the first of them
    // and whether any after it is not 0.
    std::uint64_t kept = n;
    std::uint64_t first_dropped = 0;
    bool more_dropped = false;
    for (int i = PRECISION; i < count; ++i) {
        more_dropped = more_dropped || first_dropped != 0;
        first_dropped = kept % 10;
        kept /= 10;
    }
    if (first_dropped == 5 && !more_dropped) { // a tie: exactly half way
        if (time.exponent != 0) return false;
        kept += kept & 1;
    } else if (first_dropped >= 5) {
        ++kept;
    }
    if (kept == 10 * ONE_DIGIT_LESS) { // 999999.5 rounds up to 1.00000e+06
        kept = ONE_DIGIT_LESS;
        ++exponent;
    }
    digits = static_cast<std::uint32_t>(kept);
    return true;
}

// Lets the C library round `value` to six digits ("%.5e"), then lays those out.
std::size_t format_value(double value, char *text) {
    char e_form[TIME_TEXT_SIZE];
    std::snprintf(e_form, sizeof e_form, "%.*e", PRECISION - 1, value);
    const char *p = e_form;
    bool negative = *p == '-';
    if (negative) ++p;
    if (!(*p >= '0' && *p <= '9')) { // inf, nan: as the C library writes them
        std::memcpy(text, e_form, sizeof e_form);
        return std::strlen(text);
    }
    std::uint32_t digits = static_cast<std::uint32_t>(*p++ - '0');
    for (++p; *p != 'e'; ++p)
        digits = digits * 10 + (*p - '0'); // past the '.'
    int sign = p[1] == '-' ? -1 : 1, exponent = 0;
    for (p += 2; *p != '\0'; ++p)
        exponent = exponent * 10 + (*p - '0');
    return lay_out(negative, digits, sign * exponent, text);
}

} // namespace

std::size_t format_time(const ScannedTime &time, char *text) {
    std::uint32_t digits = 0;
    int exponent = 0;
    if (time.is_decimal && round_decimal(time, digits, exponent))
        return lay_out(time.negative, digits, exponent, text);
    return format_value(time.value, text);
}
