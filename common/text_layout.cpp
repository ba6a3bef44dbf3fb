/*
 * Lays out strings and numbers at the caller's pointer and returns the place after the last byte,
 * so calls chain. The caller makes room beforehand, and no terminating zero is written.
 */
#include "text_layout.h"

namespace {

char *put_digits(char *p, unsigned value, int digits, const char *alphabet) {
    char text[8]; // a 32-bit value has at most eight hexadecimal digits
    int count = 0;
    // Digits come lowest first and 0 still gives one: 0x2c0 in four digits is stored as 0, c, 2,
    // then written as one pad zero and 2c0.
    do {
        text[count++] = alphabet[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = count; pad < digits; ++pad)
        *p++ = '0';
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
        // Negating as unsigned also holds for the lowest int, whose magnitude 2147483648 no int
        // can hold.
        magnitude = 0u - magnitude;
    }
    char text[10]; // 4294967295
    int count = 0;
    do {
        text[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *p++ = text[--count];
    return p;
}
