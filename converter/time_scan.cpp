#include "converter/time_scan.h"

#include "common/scan_number.h"

#include <cstddef>
#include <cstring>

namespace {

// Up to fifteen digits are below 2^53, an exact double, and so is every power
// of ten they can be divided by. One division of two exact doubles rounds
// once: it gives the double nearest to the decimal, as strtod does.
constexpr int MAX_DIGITS = 15;
const double powers_of_ten[MAX_DIGITS + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
};

// 10^n for the n digits a word adds to a number.
const std::uint64_t WORD_SCALES[9] = {1,      10,      100,      1000,     10000,
                                      100000, 1000000, 10000000, 100000000};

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

const char *scan_whole_time(const char *p, const char *end, ScannedTime &time) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The first character in the text is the lowest byte of a word.
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGHS = 0x8080808080808080u;
    // The line's first character was just put back in place by the line
    // reader: a wide load over it would wait for that store to complete. It
    // is looked at alone, and the fast way is for a padded time only.
    if (*p != ' ') return nullptr;
    ++p;
    std::uint64_t word = 0;
    for (;;) { // the blanks
        if (end - p < 8) return nullptr;
        std::memcpy(&word, p, sizeof word);
        std::uint64_t others = word ^ (ONES * ' ');
        if (others != 0) {
            int blanks = __builtin_ctzll(others) / 8;
            p += blanks;
            if (blanks > 0) {
                if (end - p < 8) return nullptr;
                std::memcpy(&word, p, sizeof word);
            }
            break;
        }
        p += 8;
    }
    std::uint64_t digits = 0;
    int count = 0;
    for (;;) { // up to eight digits a word
        // Each byte less '0': exact up to the first character that is not a
        // digit, which is the lowest byte of 10 or more (or below 0).
        std::uint64_t values = word - ONES * '0';
        std::uint64_t others = (values | (values + ONES * (0x80 - 10))) & HIGHS;
        int taken = others == 0 ? 8 : __builtin_ctzll(others) / 8;
        if (taken > 0) {
            // Shifted up, the digits are the last of eight, behind zeros;
            // then pairs, fours and the eight are joined.
            std::uint64_t v = values << (8 * (8 - taken));
            v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
            v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
            v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFu;
            digits = digits * WORD_SCALES[taken] + v;
            count += taken;
            p += taken;
        }
        if (taken < 8) break;
        if (count > MAX_DIGITS || end - p < 8) return nullptr;
        std::memcpy(&word, p, sizeof word);
    }
    if (count == 0 || count > MAX_DIGITS || *p != '>') return nullptr;
    time.value = static_cast<double>(digits);
    time.is_decimal = true;
    time.negative = false;
    time.digits = digits;
    time.exponent = 0;
    return p;
#else
    (void)p;
    (void)end;
    (void)time;
    return nullptr;
#endif
}

bool scan_time(const char *text, ScannedTime &time) {
    const char *end = scan_decimal(text, time);
    if (end != nullptr && (*end == '\0' || is_space(*end))) return true;
    time.is_decimal = false;
    return scan_number(text, time.value);
}
