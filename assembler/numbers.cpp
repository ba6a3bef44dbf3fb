#include "assembler/numbers.h"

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

// The base strtol(.., 0) reads `digits` (past the sign) in, and where those
// digits begin: "0x" counts as a prefix only when a hexadecimal digit
// follows; else a leading 0 makes the number octal, and may be all of it.
const char *integer_digits(const char *digits, int &base) {
    base = 10;
    if (digits[0] != '0') return digits;
    base = 8;
    if ((digits[1] == 'x' || digits[1] == 'X') && digit_value(digits[2], 16) < 16) {
        base = 16;
        return digits + 2;
    }
    return digits;
}

} // namespace

std::int32_t scan_decimal(const char *text) {
    bool negative = false;
    const char *digits = skip_space_and_sign(text, negative);
    return accumulate(digits, 10, negative);
}

std::int32_t scan_integer(const char *text) {
    bool negative = false;
    int base = 10;
    const char *digits = integer_digits(skip_space_and_sign(text, negative), base);
    return accumulate(digits, base, negative);
}

const char *integer_end(const char *text) {
    bool negative = false;
    int base = 10;
    const char *digits = integer_digits(skip_space_and_sign(text, negative), base);
    while (digit_value(*digits, base) < base)
        ++digits;
    return digits;
}
