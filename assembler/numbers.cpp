#include "numbers.h"

namespace {

constexpr std::uint64_t MAGNITUDE_LIMIT = 0x80000000u; // |INT32_MIN|

// The value of `c` as a digit of `base`, or `base` when it is none.
int digit_value(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : base;
}

// Reads digits of `base` from `digits` on, and applies the sign with the
// saturation of a 32-bit long.
std::int32_t accumulate(const char *digits, int base, bool negative) {
    std::uint64_t magnitude = 0;
    for (int digit; (digit = digit_value(*digits, base)) < base; ++digits) {
        // Past the limit the value is settled; stop growing so nothing overflows.
        if (magnitude <= MAGNITUDE_LIMIT) magnitude = magnitude * base + digit;
    }
    if (negative) {
        if (magnitude >= MAGNITUDE_LIMIT) return INT32_MIN;
        return -static_cast<std::int32_t>(magnitude);
    }
    if (magnitude >= MAGNITUDE_LIMIT) return INT32_MAX;
    return static_cast<std::int32_t>(magnitude);
}

} // namespace

std::int32_t scan_decimal(const char *text) {
    bool negative = false;
    const char *digits = skip_space_and_sign(text, negative);
    return accumulate(digits, 10, negative);
}

std::int32_t scan_integer(const char *text) {
    bool negative = false;
    const char *digits = skip_space_and_sign(text, negative);
    if (digits[0] != '0') return accumulate(digits, 10, negative);
    // "0x" counts as a prefix only when a hexadecimal digit follows; else the 0 is the number.
    if ((digits[1] == 'x' || digits[1] == 'X') && digit_value(digits[2], 16) < 16)
        return accumulate(digits + 2, 16, negative);
    return accumulate(digits, 8, negative);
}
