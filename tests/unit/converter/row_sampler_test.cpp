#include "converter/row_sampler.h"

#include "converter/table_page.h"
#include "tests/unit/converter/html_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

TEST(OnWholeGrid, AgreesWithTheGridTest) {
    // Grids with odd periods, even ones, powers of two, a negative one, starts
    // below, at and above 0; times around the start and far beyond it.
    struct Grid {
        double start, period;
    } grids[] = {{30, 20},
                 {0, 1},
                 {0, 5},
                 {7, 3},
                 {-40, 24},
                 {30, -20},
                 {1000, 64},
                 {12, 1000000007},
                 {0, 1099511627776.0},
                 {-1125899906842623.0, 999}};
    const std::uint64_t far[] = {999999999999999u, 1000000000000000u - 5, 1125899906842623u};
    for (const Grid &g : grids) {
        WholeGrid grid = whole_grid(g.start, g.period);
        ASSERT_TRUE(grid.usable) << g.start << " " << g.period;
        std::vector<std::uint64_t> times;
        for (std::uint64_t t = 0; t < 3000; ++t)
            times.push_back(t);
        for (std::uint64_t t : far)
            for (std::uint64_t k = 0; k < 70; ++k)
                times.push_back(t - k);
        for (std::uint64_t t : times)
            ASSERT_EQ(on_whole_grid(grid, t), on_grid(static_cast<double>(t), g.start, g.period))
                << t << " start " << g.start << " period " << g.period;
    }
}

TEST(WholeGrid, IsLeftToTheGridTestForOtherGrids) {
    const double grids[][2] = {
        {30, 2.5}, {30.5, 20},    {30, 0}, {1125899906842624.0, 20}, {0, 1125899906842624.0},
        {0, NAN},  {INFINITY, 20}};
    for (const auto &g : grids)
        EXPECT_FALSE(whole_grid(g[0], g[1]).usable) << g[0] << " " << g[1];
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
