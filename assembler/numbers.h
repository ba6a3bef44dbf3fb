// The C library's number conversions, as they behave where int and long are
// 32 bits wide, in the "C" locale.
//
// The assembler reads operands the way sscanf("%d"), atoi and strtol(.., 0)
// read them: leading white space, an optional sign, then digits, stopping at
// the first character that does not fit. A number too large for 32 bits is
// held at -2147483648 or 2147483647; only then is it cut to the machine's 16
// bits. Written out here so the result is the same on every host and no
// locale look-up runs for every operand.
#ifndef ASSEMBLER_NUMBERS_H
#define ASSEMBLER_NUMBERS_H

#include <cstdint>

constexpr bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Skips white space (blank, \t, \n, \v, \f, \r) and one optional sign;
// `negative` tells whether the sign was a minus.
inline const char *skip_space_and_sign(const char *text, bool &negative) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    return text;
}

// atoi: the decimal number at the start of `text`, 0 when there is none.
std::int32_t scan_decimal(const char *text);

// strtol with base 0: decimal, 0x or 0X hexadecimal, or octal after a leading
// 0; 0 when there is no number.
std::int32_t scan_integer(const char *text);

// Where scan_integer stops in `text`: just past the last character it reads.
const char *integer_end(const char *text);

// The low 16 bits as a signed number: what storing into a short keeps.
constexpr std::int16_t to_int16(std::int32_t value) {
    return static_cast<std::int16_t>(((value & 0xFFFF) ^ 0x8000) - 0x8000);
}

#endif
