#include "row_sampler.h"

#include "split_field.h"
#include "stage_decoding.h"
#include "time_format.h"
#include "time_scan.h"

#include <cmath>

namespace {

constexpr std::size_t ROW_START_SIZE = sizeof "<TR ALIGN=CENTER><TD>" + TIME_TEXT_SIZE;

// Appends a cell for every output value in `text` (the rest of the line after
// its first '='). Any run of blanks separates two values; a field beginning
// with '=' is no value, one beginning with the line feed ends the row. Returns
// true when a cell ended the table.
bool write_values(HtmlOut &out, const Columns &columns, char *text) {
    bool ends_table = false;
    ColumnIndex column = 0;
    while (text != nullptr) {
        while (*text == ' ')
            ++text;
        char *field = text;
        text = split_field(text, ' ');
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

void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period) {
    char *line = nullptr;
    while ((line = read_line(input)) != nullptr && line[0] != ';') {
        ScannedTime time;
        char *values = nullptr;
        // A plain decimal directly before the '>' is the time the cut and the
        // scan below would find: nothing it is made of is a quote or a '>'.
        const char *end = scan_decimal(line, time);
        if (end != nullptr && *end == '>') {
            values = line + (end - line) + 1;
        } else {
            values = split_field(line, '>'); // `line` now holds the time
            if (!scan_time(line, time)) continue;
        }
        if (!on_grid(time.value, start, period)) continue;
        char *p = put(html_room(out, ROW_START_SIZE), "<TR ALIGN=CENTER><TD>");
        p += format_time(time, p);
        *p++ = '\n';
        html_advance(out, p);
        bool ends_table = write_values(out, columns, split_field(values, '='));
        html_text(out, "\n");
        if (ends_table) return;
    }
}
