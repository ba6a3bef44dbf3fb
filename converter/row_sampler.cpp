#include "converter/row_sampler.h"

#include "common/split_field.h"

#include <cmath>

bool on_grid(double time, double start, double period) {
    double x = time - start;
    double d = x - period * std::floor(x / period + 0.5); // distance to the nearest grid point
    return !(std::fabs(d) > GRID_TOLERANCE || start > time);
}

WholeGrid whole_grid(double start, double period) {
    WholeGrid grid;
    constexpr double LIMIT = 1125899906842624.0; // 2^50
    double size = std::fabs(period);
    if (!(std::floor(start) == start && std::fabs(start) < LIMIT && std::floor(size) == size &&
          size > 0 && size < LIMIT))
        return grid;
    // Below 2^50 both the times and time - start stay below 2^51: whole
    // numbers that every step of on_grid holds exactly.
    grid.usable = true;
    grid.start = static_cast<std::int64_t>(start);
    std::uint64_t n = static_cast<std::uint64_t>(size);
    grid.limit = UINT64_MAX / n;
    for (; n % 2 == 0; n /= 2)
        ++grid.twos;
    std::uint64_t inverse = n; // right in the low 3 bits; each step doubles that
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - n * inverse;
    grid.odd_inverse = inverse;
    return grid;
}

// A distance of a whole number is shown only when it is 0.
static_assert(GRID_TOLERANCE < 1, "the whole-number grid test needs a tolerance below 1");

bool on_whole_grid(const WholeGrid &grid, std::uint64_t time) {
    std::int64_t t = static_cast<std::int64_t>(time);
    if (grid.start > t) return false;
    // x is a multiple of odd * 2^twos exactly when x * odd^-1, rotated right
    // by twos, is at most (2^64 - 1) / (odd * 2^twos).
    std::uint64_t v = static_cast<std::uint64_t>(t - grid.start) * grid.odd_inverse;
    if (grid.twos > 0) v = v >> grid.twos | v << (64 - grid.twos);
    return v <= grid.limit;
}

SamplingGrid sampling_grid(double start, double period) {
    return SamplingGrid{start, period, whole_grid(start, period)};
}

bool scan_line_time(char *line, std::size_t length, ScannedTime &time, char **values) {
    // A plain decimal directly before the '>' is the time the cut and the
    // scan below would find: nothing it is made of is a quote or a '>'.
    const char *gt = scan_whole_time(line, line + length, time);
    if (gt == nullptr) {
        const char *end = scan_decimal(line, time);
        if (end != nullptr && *end == '>') gt = end;
    }
    if (gt != nullptr) {
        *values = line + (gt - line) + 1;
    } else {
        *values = split_field(line, '>'); // `line` now holds the time
        if (!scan_time(line, time)) return false;
    }
    return true;
}

bool on_sampling_grid(const SamplingGrid &grid, const ScannedTime &time) {
    return grid.whole.usable && time.is_decimal && time.exponent == 0 && !time.negative
               ? on_whole_grid(grid.whole, time.digits)
               : on_grid(time.value, grid.start, grid.period);
}
