#include "row_sampler.h"

#include "html_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(OnGrid, ShowsTimesWithinTheToleranceFromStartOn) {
    struct Case {
        double time, start, period;
        bool shown;
    } cases[] = {
        {30, 30, 20, true},       {50, 30, 20, true},       {70, 30, 20, true},
        {10, 30, 20, false},      {40, 30, 20, false},      {49.9995, 30, 20, true},
        {49.998, 30, 20, false},  {50.0009, 30, 20, true},  {50.0011, 30, 20, false},
        {30.0005, 30, 20, true},  // just after start
        {29.9995, 30, 20, false}, // within the tolerance, but before start
        {-10, 30, 20, false},     // on the grid extended backwards
        {0, 0, 2.5, true},        {7.5, 0, 2.5, true},      {8, 0, 2.5, false},
        {31.3, 30, 0, true}, // period 0: every line from start on
        {29, 30, 0, false},       {1e6 + 10, 30, 20, true}, {1e6, 30, 20, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(on_grid(c.time, c.start, c.period), c.shown)
            << c.time << " start " << c.start << " period " << c.period;
}

TEST(WriteRows, SamplesLinesAndCutsTheirValues) {
    // Default grid; the plain cell for every column (no roles).
    struct Case {
        const char *patterns, *rows;
    } cases[] = {
        {"  50> 1 0 = 0003 00A1\n", "<TR ALIGN=CENTER><TD>50\n<TD>0003<TD>00A1\n\n"},
        {"50>=a   b\n", "<TR ALIGN=CENTER><TD>50\n<TD>a<TD>b\n\n"},        // any run of blanks
        {"50> 1 = a =b = c\n", "<TR ALIGN=CENTER><TD>50\n<TD>a<TD>c\n\n"}, // '=' fields skipped
        {"50> 1 = a \n", "<TR ALIGN=CENTER><TD>50\n<TD>a\n"}, // the line feed ends the row
        {"50> 1 = a  ",
         "<TR ALIGN=CENTER><TD>50\n<TD>a<TD>\n"},       // blanks at the end: one empty cell
        {"50> 1 =", "<TR ALIGN=CENTER><TD>50\n<TD>\n"}, // nothing after '='
        {"50> 1 0\n", "<TR ALIGN=CENTER><TD>50\n\n"},   // no '=': no values
        {"50 = 1\n", "<TR ALIGN=CENTER><TD>50\n\n"},    // no '>': no value text
        {"50> \"x = y\" = \"p q\" <b>\n", "<TR ALIGN=CENTER><TD>50\n<TD>\"p q\"<TD>&lt;b&gt;\n\n"},
        {"40> = 1\nabc> = 2\n> = 3\n70> = 4\n", "<TR ALIGN=CENTER><TD>70\n<TD>4\n\n"},
        {"50> = 1\n;\n70> = 2\n", "<TR ALIGN=CENTER><TD>50\n<TD>1\n\n"}, // ';' ends the patterns
        {"50> = 1\n ;\n70> = 2\n",
         "<TR ALIGN=CENTER><TD>50\n<TD>1\n\n<TR ALIGN=CENTER><TD>70\n<TD>2\n\n"},
    };
    for (const Case &c : cases) {
        Columns columns;
        std::string rows = capture_html(c.patterns, [&](LineReader &input, HtmlOut &out) {
            write_rows(input, out, columns, 30, 20);
        });
        EXPECT_EQ(rows, c.rows) << c.patterns;
    }
}
