#include "scan_hex.h"

#include <cstdint>

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool scan_hex(const char *text, unsigned *value) {
    const char *p = text;
    while (is_space(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (digit_value(*p) < 0) return false;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2; // a lone "0x" is the number 0

    // The conversion goes through a 64-bit unsigned long: past that it
    // saturates, and only then is the sign applied and the result cut to 32 bits.
    std::uint64_t magnitude = 0;
    bool saturated = false;
    for (int digit; (digit = digit_value(*p)) >= 0; ++p) {
        if (magnitude > (UINT64_MAX >> 4)) saturated = true;
        magnitude = magnitude << 4 | static_cast<unsigned>(digit);
    }
    if (saturated)
        magnitude = UINT64_MAX;
    else if (negative)
        magnitude = 0 - magnitude;
    *value = static_cast<unsigned>(magnitude);
    return true;
}
