#include "common/scan_hex.h"

#include <cstdint>

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of every hexadecimal digit, -1 for any other character: one load
// a digit where a row of cells scans several numbers.
struct DigitTable {
    signed char values[256];
    constexpr DigitTable() : values() {
        for (int c = 0; c < 256; ++c)
            values[c] = -1;
        for (int d = 0; d < 10; ++d)
            values['0' + d] = static_cast<signed char>(d);
        for (int d = 0; d < 6; ++d)
            values['a' + d] = values['A' + d] = static_cast<signed char>(10 + d);
    }
};
constexpr DigitTable digit_table;

int digit_value(char c) { return digit_table.values[static_cast<unsigned char>(c)]; }

} // namespace

bool scan_hex(const char *text, unsigned *value) {
    const char *p = text;
    bool negative = false;
    if (digit_value(*p) < 0) { // white space and a sign may come before the digits
        while (is_space(*p))
            ++p;
        negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (digit_value(*p) < 0) return false;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2; // a lone "0x" is the number 0

    // The conversion goes through a 64-bit unsigned long: past that it
    // saturates, and only then is the sign applied and the result cut to 32 bits.
    const char *first = p;
    std::uint64_t magnitude = 0;
    for (int digit; (digit = digit_value(*p)) >= 0; ++p)
        magnitude = magnitude << 4 | static_cast<unsigned>(digit);
    // Sixteen digits fill the 64 bits: only more, leading zeros aside, overflow.
    bool saturated = false;
    if (p - first > 16) {
        while (*first == '0')
            ++first;
        saturated = p - first > 16;
    }
    if (saturated)
        magnitude = UINT64_MAX;
    else if (negative)
        magnitude = 0 - magnitude;
    *value = static_cast<unsigned>(magnitude);
    return true;
}

bool scan_hex_exactly(const char *text, std::uint64_t &value) {
    value = 0;
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        int digit = digit_value(*text);
        if (digit < 0) return false;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return true;
}
