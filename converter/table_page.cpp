/*
 * Turns the header into heading cells and the sampled pattern lines into rows. write_heading comes
 * first on the same input: it fills the columns by which write_cell picks each cell's form.
 */
#include "converter/table_page.h"

#include "converter/cells.h"
#include "converter/header_reader.h"
#include "converter/row_sampler.h"
#include "converter/stage_decoding.h"
#include "converter/time_format.h"

namespace {

constexpr std::size_t ROW_START_SIZE = sizeof "<TR ALIGN=CENTER><TD>" + TIME_TEXT_SIZE;

} // namespace

void write_heading(LineReader &input, HtmlOut &out, Columns &columns) {
    read_header(input, columns, [&out](const char *name) {
        html_text(out, "<TH>");
        html_escaped(out, name);
        html_text(out, "\n");
    });
}

void write_rows(LineReader &input, HtmlOut &out, const Columns &columns, double start,
                double period, const Listing *listing) {
    sample_rows(input, start, period, [&](const ScannedTime &time, char *values, const char *end) {
        char *p = put_text(html_room(out, ROW_START_SIZE), "<TR ALIGN=CENTER><TD>");
        // The line feed below overwrites the terminating zero format_time leaves, so it needs no
        // extra room.
        p += format_time(time, p);
        *p++ = '\n';
        html_advance(out, p);
        // A line without '=' gives null values and a row of the time alone.
        bool ends_table = for_each_value(values, end, [&](ColumnIndex column, const char *field) {
            return write_cell(out, columns, column, field, listing);
        });
        html_advance(out, put_text(html_room(out, 1), "\n"));
        // True after a HALT state stops sample_rows, once the row's remaining cells are written.
        return ends_table;
    });
}
