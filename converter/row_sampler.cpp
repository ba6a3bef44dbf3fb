#include "row_sampler.h"

#include "split_field.h"
#include "stage_decoding.h"
#include "time_format.h"
#include "time_scan.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t ROW_START_SIZE = sizeof "<TR ALIGN=CENTER><TD>" + TIME_TEXT_SIZE;

// split_field(text, ' ') on a text that ends at `end`, its terminating zero.
// Values are short and of varying length: eight characters are looked at
// together, as long as they lie within the text, so that most values end
// without a branch taken per character. The blank, the quote and the zero are
// all at or below '"': the first such character decides, and when it is not
// a blank the quote-aware cut takes over from the word it is in.
char *cut_at_blank(char *text, const char *end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t SEVENS = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t HIGHS = 0x8080808080808080u;
    constexpr std::uint64_t RAISE = 0x0101010101010101u * (0x7F - '"');
    for (; end - text >= 7; text += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text, sizeof word);
        // The high bit of every byte at or below '"' (the first one is the
        // lowest byte set).
        std::uint64_t low = ~(((word & SEVENS) + RAISE) | word) & HIGHS;
        if (low == 0) continue;
        char *stop = text + __builtin_ctzll(low) / 8;
        if (*stop != ' ') break;
        *stop = '\0';
        return stop + 1;
    }
#else
    (void)end;
#endif
    return split_field(text, ' ');
}

// Appends a cell for every output value in `text` (the rest of the line after
// its first '=', up to `end`, the line's terminating zero). Any run of blanks
// separates two values; a field beginning with '=' is no value, one beginning
// with the line feed ends the row. Returns true when a cell ended the table.
bool write_values(HtmlOut &out, const Columns &columns, char *text, const char *end) {
    bool ends_table = false;
    ColumnIndex column = 0;
    while (text != nullptr) {
        while (*text == ' ')
            ++text;
        char *field = text;
        text = cut_at_blank(text, end);
        if (field[0] == '=') continue;
        if (field[0] == '\n') break;
        ends_table = write_cell(out, columns, column, field) || ends_table;
        ++column;
    }
    return ends_table;
}

} // namespace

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

void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period) {
    WholeGrid grid = whole_grid(start, period);
    char *line = nullptr;
    std::size_t length = 0;
    while ((line = read_line(input, &length)) != nullptr && line[0] != ';') {
        ScannedTime time;
        char *values = nullptr;
        // A plain decimal directly before the '>' is the time the cut and the
        // scan below would find: nothing it is made of is a quote or a '>'.
        const char *gt = scan_whole_time(line, line + length, time);
        if (gt == nullptr) {
            const char *end = scan_decimal(line, time);
            if (end != nullptr && *end == '>') gt = end;
        }
        if (gt != nullptr) {
            values = line + (gt - line) + 1;
        } else {
            values = split_field(line, '>'); // `line` now holds the time
            if (!scan_time(line, time)) continue;
        }
        bool shown = grid.usable && time.is_decimal && time.exponent == 0 && !time.negative
                         ? on_whole_grid(grid, time.digits)
                         : on_grid(time.value, start, period);
        if (!shown) continue;
        char *p = put_text(html_room(out, ROW_START_SIZE), "<TR ALIGN=CENTER><TD>");
        p += format_time(time, p);
        *p++ = '\n';
        html_advance(out, p);
        bool ends_table = write_values(out, columns, split_field(values, '='), line + length);
        html_advance(out, put_text(html_room(out, 1), "\n"));
        if (ends_table) return;
    }
}
