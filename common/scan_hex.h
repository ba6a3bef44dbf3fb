// Reading a hexadecimal number the way formatted input reads "%x".
#ifndef COMMON_SCAN_HEX_H
#define COMMON_SCAN_HEX_H

#include <cstdint>

// Reads the number at the start of `text` as the C library's "%x" conversion
// reads it into an unsigned int: white space is skipped, then an optional sign,
// an optional 0x or 0X, and hexadecimal digits of either case; whatever follows
// is ignored, and "0x" without digits reads as 0. A magnitude beyond 64 bits
// saturates, a minus sign negates, and the low 32 bits are kept, so "-1" reads
// as 0xFFFFFFFF and "123456789" as 0x23456789.
// Returns false, leaving `value` as it was, when no number is there.
bool scan_hex(const char *text, unsigned *value);

// Reads `text` as hexadecimal digits of either case and nothing else, at
// least one, keeping the low 64 bits: stricter than "%x", for values that
// must be numbers whole (a value with any other character is unknown).
bool scan_hex_exactly(const char *text, std::uint64_t &value);

#endif
