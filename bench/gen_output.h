// The input generators' output: lines laid out by hand in a large buffer,
// written out when it is nearly full. A file of hundreds of megabytes must
// come out in seconds, not in minutes.
#ifndef BENCH_GEN_OUTPUT_H
#define BENCH_GEN_OUTPUT_H

#include <cstdint>
#include <cstdio>
#include <cstring>

struct GenOutput {
    static constexpr std::size_t SIZE = 1 << 20;
    static constexpr std::size_t LINE_ROOM = 512; // the most a line (or a step) takes
    char buffer[SIZE];
    char *at = buffer;
};

inline char *put_text(char *at, const char *text) {
    std::size_t length = std::strlen(text);
    std::memcpy(at, text, length);
    return at + length;
}

// `digits` hexadecimal digits of `value` in the given alphabet.
inline char *put_hex(char *at, std::uint32_t value, int digits, const char *alphabet) {
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = alphabet[value & 0xF];
        value >>= 4;
    }
    return at + digits;
}

// `value` in decimal, right-aligned in `width` characters (0: none).
inline char *put_decimal(char *at, std::uint64_t value, int width) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = count; pad < width; ++pad)
        *at++ = ' ';
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// Writes out what the buffer holds; false when the write fails.
inline bool write_out(GenOutput &out) {
    std::size_t size = static_cast<std::size_t>(out.at - out.buffer);
    out.at = out.buffer;
    return std::fwrite(out.buffer, 1, size, stdout) == size;
}

// After a line: writes out the buffer when it has less than LINE_ROOM left.
inline bool line_done(GenOutput &out) {
    return static_cast<std::size_t>(out.at - out.buffer) < GenOutput::SIZE - GenOutput::LINE_ROOM ||
           write_out(out);
}

// At the end: the status of the generator.
inline int finish(GenOutput &out) { return write_out(out) && std::fflush(stdout) == 0 ? 0 : 1; }

#endif
