// Laying out text and numbers in a piece of memory, as the C library's
// conversions write them, without its formatting machinery: the reports
// write thousands to millions of cells, and at that count the formatting is
// most of the run. A writer lays out a row or a cell this way and writes it
// whole.
#ifndef COMMON_TEXT_LAYOUT_H
#define COMMON_TEXT_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Copies a string literal to `p` and returns the place after it.
template <std::size_t N> inline char *put_text(char *p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// Copies `text` to `p` and returns the place after it.
char *put_string(char *p, const char *text);

// "%0Nx" with N = `digits` (at least that many digits, more when the value
// needs them): "%04x" is put_hex(p, v, 4). put_upper_hex is "%0NX".
char *put_hex(char *p, unsigned value, int digits);
char *put_upper_hex(char *p, unsigned value, int digits);

// A word as the hexadecimal conversions take it: its 32 bits unsigned, so
// that a negative value shows as ffffffc0 and one above 16 bits whole.
constexpr unsigned hex(std::int32_t word) { return static_cast<unsigned>(word); }

// "%d", and "%lld" of a 64-bit value.
char *put_decimal(char *p, int value);
char *put_long_decimal(char *p, std::int64_t value);

// Writes the text from `begin` to `end` on `out`.
inline void write_text(std::FILE *out, const char *begin, const char *end) {
    std::fwrite(begin, 1, static_cast<std::size_t>(end - begin), out);
}

#endif
