// The pseudo-random sequence of the input generators: xorshift32, cheap and
// good enough to vary fields, and the same on every machine, so that a
// generator's arguments fix its file.
#ifndef BENCH_XORSHIFT_H
#define BENCH_XORSHIFT_H

#include <cstdint>

inline std::uint32_t xorshift(std::uint32_t &state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

#endif
