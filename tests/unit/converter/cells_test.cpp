// The cells of tbl2html-cpu: the decoded stage, cycle-count and state
// columns, and the text cell every other column (and every undecodable
// value) gets.
#include "converter/stage_decoding.h"

#include "tests/unit/converter/html_capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Columns 0..4 carry the five roles; column 5 has none.
Columns cpu_columns() {
    Columns columns;
    columns.count = 6;
    columns.if_col = 0;
    columns.id_col = 1;
    columns.ex_col = 2;
    columns.ncycles_col = 3;
    columns.state_col = 4;
    return columns;
}
enum { IF = 0, ID, EX, NCYCLES, STATE, OTHER };

struct Cell {
    std::string html;
    bool ends_table;
};

Cell cell_of(ColumnIndex column, const char *field) {
    Cell cell{"", false};
    cell.html = capture_html("", [&](LineReader &, HtmlOut &out) {
        cell.ends_table = write_cell(out, cpu_columns(), column, field);
    });
    return cell;
}

} // namespace

TEST(Cells, DecodeTheProcessorsColumns) {
    struct Case {
        ColumnIndex column;
        const char *field, *html;
    } cases[] = {
        {IF, "xxxx0123", "<TD>0012<BR>lui"}, // pc 0x12, opcode 3
        {IF, "xxxx0ff7\n", "<TD>00ff<BR>jalr"},
        {IF, "xxxx0128", "<TD>0012<BR>halt"}, // bit 3: halt
        {IF, "xxxx0000", "<TD><BR>"},         // an empty stage
        {IF, "xxxx0", "<TD><BR>"},
        {ID, "xxxx00321050", "<TD>0005<br>1 2 3"},
        {ID, "xxxx00321058", "<TD>0005<BR>halt"},
        {EX, "xxxx00777ff0", "<TD>00ff<br>7 7 7"},
        {EX, "xxxx0x1a0", "<TD>001a<br>0 0 0"}, // %x takes a 0x prefix
        {EX, "xxxx-1", "<TD>00ff<BR>halt"},     // and a sign
        {EX, "xxxx100000000", "<TD><BR>"},      // only the low 32 bits are kept
        {NCYCLES, "001f", "<TD>31"},
        {NCYCLES, "0", "<TD>0"},
        {NCYCLES, "ffffffff", "<TD>-1"}, // %d of the scanned bits
        {NCYCLES, "7fffffff\n", "<TD>2147483647"},
        {STATE, "state_FETCH", "<TD>FETCH"},
        {STATE, "state_a<b", "<TD>a&lt;b"},
        {OTHER, "xxxx0123", "<TD>xxxx0123"},
        {OTHER, "&<>\"\n", "<TD>&amp;&lt;&gt;\"\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell_of(c.column, c.field).html, c.html) << c.column << ' ' << c.field;
}

TEST(Cells, ValuesThatDoNotDecodeAreWrittenAsText) {
    struct Case {
        ColumnIndex column;
        const char *field, *html;
    } cases[] = {
        {IF, "xxxxXXXX", "<TD>xxxxXXXX"}, // an undriven bus
        {ID, "xxxx", "<TD>xxxx"},         // nothing after the prefix
        {EX, "abc", "<TD>abc"},           // shorter than the prefix
        {EX, "", "<TD>"},
        {IF, "xxx\n", "<TD>xxx\n"}, // the line feed counts as a character
        {IF, "xx<>zzzz", "<TD>xx&lt;&gt;zzzz"},
        {NCYCLES, "XXXX", "<TD>XXXX"},
        {NCYCLES, "-\n", "<TD>-\n"},
        {STATE, "state_", "<TD>"}, // exactly the prefix: an empty name
        {STATE, "HALT", "<TD>"},   // shorter than the prefix
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell_of(c.column, c.field).html, c.html) << c.column << ' ' << c.field;
}

TEST(Cells, OnlyTheStateHaltEndsTheTable) {
    struct Case {
        ColumnIndex column;
        const char *field;
        bool ends_table;
    } cases[] = {
        {STATE, "state_HALT", true},    {STATE, "xxxxxxHALT", true},
        {STATE, "state_HALT\n", false}, // the last field keeps its line feed
        {STATE, "state_HALTED", false}, {STATE, "state_halt", false},
        {STATE, "HALT", false},         {OTHER, "state_HALT", false},
        {IF, "xxxx0008", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell_of(c.column, c.field).ends_table, c.ends_table) << c.field;
}
