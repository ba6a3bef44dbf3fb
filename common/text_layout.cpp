/*
 * Produces digits lowest first in a small local array and copies them out reversed. The functions
 * write no terminating zero and check no room: the caller provides the space, and each returned
 * pointer is where the next call goes on.
 */
#include "common/text_layout.h"

#include <limits>

namespace {

char *put_digits(char *p, unsigned value, int digits, const char *alphabet) {
    char text[8]; // a 32-bit value has at most eight hexadecimal digits
    int count = 0;
    // Runs at least once, so that zero gives one digit instead of nothing.
    do {
        text[count++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // put_hex(p, 0x2a, 4) has two digits in text, so two zeros go first: 002a.
    for (int pad = count; pad < digits; ++pad)
        *p++ = '0';
    while (count > 0)
        *p++ = text[--count];
    return p;
}

// The digits of `magnitude`, in the width of its type: a 32-bit cell does
// not pay for 64-bit arithmetic.
template <typename Unsigned> char *put_decimal_digits(char *p, Unsigned magnitude) {
    char text[std::numeric_limits<Unsigned>::digits10 + 1]; // 4294967295, or 18446744073709551615
    int count = 0;
    do {
        text[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *p++ = text[--count];
    return p;
}

} // namespace

char *put_string(char *p, const char *text) {
    while (*text != '\0')
        *p++ = *text++;
    return p;
}

char *put_hex(char *p, unsigned value, int digits) {
    return put_digits(p, value, digits, "0123456789abcdef");
}

char *put_upper_hex(char *p, unsigned value, int digits) {
    return put_digits(p, value, digits, "0123456789ABCDEF");
}

char *put_decimal(char *p, int value) {
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        *p++ = '-';
        // Negating the unsigned value is defined even for INT_MIN, whose magnitude 2147483648 does
        // not fit an int.
        magnitude = 0u - magnitude;
    }
    return put_decimal_digits(p, magnitude);
}

char *put_long_decimal(char *p, std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0u - magnitude;
    }
    return put_decimal_digits(p, magnitude);
}
