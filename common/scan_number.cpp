#include "common/scan_number.h"

#include <cstdlib>

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// True when `p` begins with "inf" going on as a part of "infinity", in any
// case ("infin", "INFINI"): %lg reads on for the whole word and gives up.
bool partial_infinity(const char *p) {
    const char word[] = "infinity";
    int n = 0;
    while (n < 8 && (p[n] | 0x20) == word[n])
        ++n;
    return n > 3 && n < 8;
}

} // namespace

bool scan_number(const char *text, double &value) {
    // strtod reads the longest number there is; %lg reads as far as a number
    // could go and takes what it read, except in two cases where it gives up
    // and strtod takes a shorter number: "0x" without a hexadecimal digit or
    // point after it (strtod reads the 0), and a partial "infinity" (strtod
    // reads the inf). Some C libraries' %lg reads less than strtod elsewhere
    // too ("30e;", "0x1Ep"), so the number is read here, the same everywhere.
    const char *p = text;
    while (is_space(*p))
        ++p;
    if (*p == '+' || *p == '-') ++p;
    if (p[0] == '0' && (p[1] | 0x20) == 'x' && !is_hex_digit(p[2]) && p[2] != '.') return false;
    if (partial_infinity(p)) return false;
    char *end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text) return false;
    value = number;
    return true;
}
