// A dump read as a table: the text the table's reader gets, held against
// what a plain reading of the dump gives.
#include "converter/vcd_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What one reading gave: whether the text was taken for a dump, the table made from it, and the
// fault, which is empty when there was none.
struct Read {
    bool dump = false;
    std::string table; // the header's declarations and the pattern lines
    std::string fault;
};

// Puts the text in a temporary file, opens it as a table and reads it to the end. The start and
// period arguments replace those in the given options, so a test that passes options sets the grid
// here too.
Read read_dump(const std::string &text, double start = 30, double period = 20,
               const VcdOptions *given = nullptr) {
    Read read;
    std::FILE *file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // A stream that was written to must be repositioned before it is read; this also takes the
    // reader back to the first byte.
    std::rewind(file);
    LineReader input;
    line_reader_open(input, file);
    VcdTable dump;
    VcdOptions options = given ? *given : default_vcd_options(start, period);
    options.start = start, options.period = period;
    read.dump = open_dump_as_table(input, dump, options);
    int line = 0;
    while (char *text_line = read_line(input)) {
        // The first two lines are dropped for a plain table too, so tests of such texts look at
        // the dump flag alone.
        if (++line > 2) read.table += text_line; // the two preamble lines say nothing
    }
    // Copied after the last line has been read, so that a fault met during the reading is seen as
    // well as one met on opening.
    read.fault = dump.fault;
    std::fclose(file);
    return read;
}

// Two of the identifier codes look like syntax: # also starts a time and $ a keyword. The reader
// has to tell them apart by their place. pc has 16 bits and fills four hexadecimal digits, alu has
// 8 and fills two.
const char HEADER[] = "$timescale 1ns $end\n"
                      "$scope module tb $end\n"
                      "$var wire 1 ! clk $end\n"
                      "$var wire 1 \" reset $end\n"
                      "$var reg 16 # pc [15:0] $end\n"
                      "$var reg 8 $$ alu [7:0] $end\n"
                      "$upscope $end\n"
                      "$enddefinitions $end\n";
const char DECLARED[] = "INPUTS clk reset;\nOUTPUTS pc alu;\nPATTERN\n";

std::string with_header(const std::string &changes) {
    std::string header = HEADER;
    // Makes the code of alu a single $, the one the changes use, as in "b0 $".
    header.replace(header.find("$$"), 2, "$");
    return header + changes;
}

} // namespace

// In the case with three rows, clk turns 1 at #30 and the row at 30 already shows it. reset turns
// 0 at #45, so 30 still has 1 while 50 and 70 have 0. In the nine-valued case H and L count as 1
// and 0: bHL01UUUU is 1001 and four unknown bits, filled up with zeros because its first digit is
// 1, which gives 009X.
TEST(DumpAsTable, RowsHoldTheValuesInForceAtEachGridTime) {
    struct Case {
        const char *what, *changes, *rows;
    } cases[] = {
        {"no changes: no rows", "", ""},
        {"a time but no changes: x everywhere up to it", "#30\n", "30> X X = XXXX XX\n"},
        {"a change at a grid time counts there; rows run to the last time",
         "#0\n$dumpvars 0! 1\" b0 # b0 $ $end\n#30\n1!\nb101 #\n#45\n0\"\n#70\n",
         "30> 1 1 = 0005 00\n50> 1 0 = 0005 00\n70> 1 0 = 0005 00\n"},
        {"an x on the clock", "#0\nx!\n0\"\n#30\n", "30> X 0 = XXXX XX\n"},
        {"short values extend by IEEE 1364: 0, x, z", "#0\nb10 #\nbx1 $\n#30\nbz #\n",
         "30> X X = ZZZZ XX\n"},
        {"long values keep their rightmost bits; upper case and nine-valued digits",
         "#0\nb111100001111111 $\nbHL01UUUU #\n#30\nbU $\n", "30> X X = 009X XX\n"},
        {"$dumpoff makes x, $dumpon gives the values again",
         "#0\nb1 #\n#30\n$dumpoff\nbx #\n$end\n#50\n$dumpon\nb10 #\n$end\n#70\n",
         "30> X X = XXXX XX\n50> X X = 0002 XX\n70> X X = 0002 XX\n"},
        {"equal times and comments", "#0\nb1 #\n#0\n$comment any words $end\n#30\n",
         "30> X X = 0001 XX\n"},
        {"a 64-bit time", "#0\n#18446744073709551615\n", "30> X X = XXXX XX\n"},
    };
    for (const Case &c : cases) {
        std::string text = with_header(c.changes);
        // With a period of 20 the rows would go on up to 18446744073709551615, the largest 64-bit
        // number. The next grid time after 30 lies beyond that when the period is 1e20, so one row
        // remains.
        if (std::string(c.what) == "a 64-bit time") {
            // Only the first row: the grid runs on for ever.
            Read read = read_dump(text, 30, 1e20);
            EXPECT_EQ(read.table, DECLARED + std::string(c.rows)) << c.what;
            continue;
        }
        Read read = read_dump(text);
        EXPECT_TRUE(read.dump) << c.what;
        EXPECT_EQ(read.fault, "") << c.what;
        EXPECT_EQ(read.table, DECLARED + std::string(c.rows)) << c.what;
    }
}

// The two sections at #125 make one row, holding the later value, b11 or 0003.
TEST(DumpAsTable, PeriodZeroGivesARowAtEveryTimeInNanoseconds) {
    std::string text = with_header("#0\nb1 #\n#125\nb10 #\n#125\nb11 #\n#300\n");
    std::string scaled = text;
    scaled.replace(scaled.find("1ns"), 3, "100 ps");
    EXPECT_EQ(read_dump(text, 0, 0).table,
              DECLARED + std::string("0> X X = 0001 XX\n125> X X = 0003 XX\n300> X X = 0003 XX\n"));
    // At 100 ps a unit, #125 is 12.5 ns and #300 is 30 ns; #0 lies before the start at 10 and gets
    // no row.
    EXPECT_EQ(read_dump(scaled, 10, 0).table,
              DECLARED + std::string("12.5> X X = 0003 XX\n30> X X = 0003 XX\n"));
    // On a grid, the dump's times are in ns too: #125 of 100 ps is 12.5 ns.
    EXPECT_EQ(read_dump(scaled, 10, 10).table,
              DECLARED + std::string("10> X X = 0001 XX\n20> X X = 0003 XX\n30> X X = 0003 XX\n"));
}

// Role columns come in a fixed order whatever the order of declaration: in the first case pc is
// declared after extra and IF but is written first. The variable deeper gets no column, as its
// scope lies below the one that holds the roles.
TEST(DumpAsTable, RolesNamesAndScopes) {
    struct Case {
        const char *what, *declarations, *table;
    } cases[] = {
        {"the roles in their order, clk and reset as inputs, others of the roles' scope",
         "$scope module tb $end $var reg 4 a extra $end $var reg 32 b IF $end "
         "$var reg 1 c clk $end $var reg 16 d pc $end "
         "$scope module sub $end $var reg 4 e deeper $end $upscope $end $upscope $end",
         "INPUTS clk;\nOUTPUTS pc IF extra;\nPATTERN\n30> X = XXXX XXXXXXXX X\n"},
        {"a signal seen in two scopes is one variable; the shallowest name gives the role",
         "$scope module tb $end $var reg 16 a pc $end $scope module cpu $end "
         "$var reg 16 a pc $end $var reg 16 b pc_next $end $upscope $end $upscope $end",
         "OUTPUTS pc;\nPATTERN\n30> = XXXX\n"},
        {"a variable declared twice in one scope is one column",
         "$scope module tb $end $var reg 16 a pc $end $var reg 4 b alu $end "
         "$var reg 4 b alu $end $upscope $end",
         "OUTPUTS pc alu;\nPATTERN\n30> = XXXX X\n"},
        {"a scope with no variables, several-character codes",
         "$scope module tb $end $scope module empty $end $upscope $end "
         "$var wire 48 %%a ID [47:0] $end $var wire 3 ~~~ state $end $upscope $end",
         "OUTPUTS ID state;\nPATTERN\n30> = XXXXXXXXXXXX 000XXX\n"},
        {"no scope at all, a range written into the name",
         "$var wire 16 ! ncycles[15:0] $end $var wire 1 \" bit[3] $end",
         "OUTPUTS ncycles bit[3];\nPATTERN\n30> = XXXX X\n"},
    };
    for (const Case &c : cases) {
        // The single time gives one row at 30, and as nothing has changed by then its values are
        // all unknown. The row therefore shows the width of each column: 32 bits make eight X,
        // while a state of 3 bits is filled up to six characters, 000XXX.
        Read read = read_dump(std::string(c.declarations) + " $enddefinitions $end #30\n");
        EXPECT_EQ(read.fault, "") << c.what;
        EXPECT_EQ(read.table, c.table) << c.what;
    }
}

TEST(DumpAsTable, SignalChoosesAVariable) {
    const char dump[] = "$scope module tb $end $var reg 32 ! IF $end $var reg 32 \" f $end "
                        "$scope module cpu $end $var reg 6 # st $end $upscope $end $upscope $end "
                        "$enddefinitions $end #0 b1 ! b101 \" b10 # #30\n";
    VcdOptions options = default_vcd_options(30, 20);
    // tb.f takes the place of tb.IF, so the IF column shows b101 as 00000005 and not the 1 held by
    // tb.IF, which gets no column of its own.
    options.signal[ROLE_IF] = "tb.f";
    options.signal[ROLE_STATE] = "tb.cpu.st";
    // The role's column takes the role's name; the other columns are those
    // of the scope of the shallowest role, IF's, less the roles' names.
    EXPECT_EQ(read_dump(dump, 30, 20, &options).table,
              "OUTPUTS IF state;\nPATTERN\n30> = 00000005 000010RUN\n");
    // A chosen name that the dump lacks is a fault, not a column left out. The line is 1 because
    // the whole dump is written on one.
    options.signal[ROLE_STATE] = "tb.cpu.none";
    EXPECT_EQ(read_dump(dump, 30, 20, &options).fault,
              "line 1: --signal state=tb.cpu.none: the dump has no variable tb.cpu.none");
}

// Stage values are filled up with X on the left to a fixed length: 8 characters for IF, 12 for ID
// and EX. IF's 16 bits give XXXX and a051, and ID's 40 bits give XX and ten digits. A state is
// written as six binary digits followed by its name, if it has one, so b10 becomes 000010RUN.
TEST(DumpAsTable, StageAndStateValuesTakeTheTablesForm) {
    const char declarations[] =
        "$scope module tb $end $var reg 16 ! IF $end $var reg 40 \" ID $end "
        "$var reg 36 # EX $end $var reg 3 $ state $end $upscope $end "
        "$enddefinitions $end\n";
    struct Case {
        const char *what, *changes, *row;
        // The text of a --states option, or null to keep the default names.
        const char *states;
    } cases[] = {
        {"IF of 16 bits has no prefix: X; ID's high bits are its prefix",
         "b1010000001010001 ! b1100000000000000000000000000000000000101 \" b1 # b10 $",
         "30> = XXXXa051 XXc000000005 XXX000000001 000010RUN\n", nullptr},
        {"a state without a name, and states named otherwise", "b0 ! b0 \" b0 # b111 $",
         "30> = XXXX0000 XX0000000000 XXX000000000 000111\n", nullptr},
        {"--states", "b0 ! b0 \" b0 # b11 $", "30> = XXXX0000 XX0000000000 XXX000000000 000011GO\n",
         "GO=11,STOP=100"},
        {"an unknown state bit: its digits alone", "b0 ! b0 \" b0 # bx1 $",
         "30> = XXXX0000 XX0000000000 XXX000000000 000XX1\n", nullptr},
    };
    for (const Case &c : cases) {
        // Made anew for each case, so that state names given in one do not carry over to the next.
        VcdOptions options = default_vcd_options(30, 20);
        if (c.states != nullptr) {
            // An empty string means the options were accepted; otherwise it is the message.
            EXPECT_EQ(read_vcd_options(nullptr, 0, c.states, options), "");
        }
        Read read =
            read_dump(declarations + std::string("#0 ") + c.changes + "\n#30\n", 30, 20, &options);
        EXPECT_EQ(read.table, "OUTPUTS IF ID EX state;\nPATTERN\n" + std::string(c.row)) << c.what;
    }
}

TEST(DumpAsTable, RealsAreShownAsWritten) {
    // The value keeps its spelling from the dump, 2.5e-3, and is neither turned into hexadecimal
    // digits nor widened to the declared 64 bits.
    Read read = read_dump("$var real 64 ! speed $end $enddefinitions $end #0 r2.5e-3 ! #30\n");
    EXPECT_EQ(read.table, "OUTPUTS speed;\nPATTERN\n30> = 2.5e-3\n");
}

// The line named is where the trouble is established, which need not be where the text stops: an
// unfinished $var is reported at the line it began on, and two candidates for one role at the end
// of the header, once both are known.
TEST(DumpAsTable, AMalformedDumpIsAFaultNamingItsLine) {
    struct Case {
        const char *dump, *fault;
    } cases[] = {
        {"$var reg 4 ! a $end\n$var reg 4 \" a $end\n$enddefinitions $end\n#0\n#20\nb1 !\n#10\n",
         "line 7: the time #10 is before #20, the time before it"},
        {"$scope module a $end $var reg 1 ! pc $end $upscope $end\n"
         "$scope module b $end $var reg 1 \" pc $end $upscope $end\n$enddefinitions $end\n",
         "line 3: two variables for pc at one depth: a.pc (line 1) and b.pc (line 2); choose one "
         "with --signal pc=NAME"},
        {"$var reg 4 ! a $end $enddefinitions $end\n#0\nb1 ?\n", "line 3: no variable has the "
                                                                 "identifier code '?'"},
        {"$var reg 4 ! a $end $enddefinitions $end\n#0\nb102 !\n",
         "line 3: '102' is not a vector's value"},
        {"$var reg 4 ! a $end $enddefinitions $end\n#0\n2!\n",
         "line 3: '2!' is not a value change"},
        {"$var reg 4 ! a $end $enddefinitions $end\n#zero\n", "line 2: '#zero' is not a time"},
        {"$var reg 4 ! a $end $enddefinitions $end\n#99999999999999999999\n",
         "line 2: '#99999999999999999999' is not a time"},
        {"$var reg 4 ! a $end\n", "line 1: the dump ends before $enddefinitions"},
        {"$var reg\n4 ! a\n", "line 1: the dump ends inside $var"},
        {"$timescale 3 ns $end\n",
         "line 1: $timescale takes 1, 10 or 100 and s, ms, us, ns, ps or fs"},
        {"$var reg x ! a $end\n",
         "line 1: $var needs a type, a size, an identifier code and a name"},
        {"$upscope $end\n", "line 1: $upscope outside every $scope"},
        {"$date today $end\nwire\n", "line 2: 'wire' where a $ keyword of the header belongs"},
    };
    for (const Case &c : cases) {
        Read read = read_dump(c.dump);
        // A malformed dump still counts as a dump, so it ends in a fault and is not taken for a
        // plain table.
        EXPECT_TRUE(read.dump) << c.dump;
        EXPECT_EQ(read.fault, c.fault) << c.dump;
    }
}

// The text has to begin with a complete header keyword: $datex and a $var with nothing after it do
// not count, nor does $dumpvars, which belongs after the header. Blanks and empty lines before the
// keyword are skipped.
TEST(DumpAsTable, OnlyADumpsHeaderMakesADump) {
    for (const char *table :
         {"% a table\n%\nOUTPUTS a;\nPATTERN\n", "$dumpvars\n", "$var", "", "  \n$datex\n"}) {
        Read read = read_dump(table);
        EXPECT_FALSE(read.dump) << table;
    }
    EXPECT_TRUE(read_dump("\n  $version any $end $enddefinitions $end\n").dump);
}

TEST(DumpAsTable, OptionsAreRefusedWithTheirText) {
    VcdOptions options = default_vcd_options(30, 20);
    // One argument may hold several choices separated by commas, and further arguments add to
    // them.
    const char *const good[] = {"IF=tb.f,ID=tb.d", "clk=tb.c"};
    EXPECT_EQ(read_vcd_options(good, 2, "A=1,B=10", options), "");
    EXPECT_EQ(options.signal[ROLE_ID], "tb.d");
    EXPECT_EQ(options.signal[ROLE_CLK], "tb.c");
    ASSERT_EQ(options.states.size(), 2u);
    // State values are written in binary, so B=10 is 2.
    EXPECT_EQ(options.states[1].value, 2u);
    // Role names are matched with their case, so "if" is not IF, and the message quotes the
    // refused text.
    const char *const bad_role[] = {"if=tb.f"};
    EXPECT_NE(read_vcd_options(bad_role, 1, nullptr, options).find("not if=tb.f"),
              std::string::npos);
    const char *const no_name[] = {"IF="};
    EXPECT_NE(read_vcd_options(no_name, 1, nullptr, options), "");
    // In turn: a digit that is not binary, no value, no name, nothing after the last comma, and a
    // blank inside a name.
    for (const char *states : {"A=2", "A", "=1", "A=1,", "A B=1"})
        EXPECT_NE(read_vcd_options(nullptr, 0, states, options), "") << states;
}

// Each set of changes is read twice, one change to a line and all on one line, and both must give
// the same row. The code is joined from two strings because the letters c to f right after \x01
// would be read as more digits of that escape.
TEST(DumpAsTable, AChangeAloneOnItsLineReadsAsAmongOthers) {
    // A code with a control character in it, past the first eight of its
    // characters looked at together: part of the code.
    const std::string code = std::string("ab\x01") + "cdefghij";
    const std::string declarations = "$scope module tb $end\n$var wire 1 ! clk $end\n"
                                     "$var reg 16 # pc [15:0] $end\n$var reg 40 " +
                                     code +
                                     " wide $end\n$var reg 8 % alu $end\n"
                                     "$upscope $end\n$enddefinitions $end\n";
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        // A hexadecimal digit with an unknown bit among its four is X, and one with a z bit among
        // known ones is Z: 1010 1x11 1100 1101 gives aXcd, and b1z, filled up to 0000 001z, gives
        // 0Z.
        const char *row;
    } cases[] = {
        {"x within eight digits, a long code, a short value",
         {"1!", "b10101x1111001101 #", "b1 " + code, "b1z %"},
         "30> 1 = aXcd 0000000001 0Z\n"},
        {"a scalar on a vector; values longer than their width",
         {"z!", "1#", "bx0101010101010101010101010101010101010101 " + code, "b11110000111100001 %"},
         "30> Z = 0001 5555555555 e1\n"},
        {"blanks after the code, line ends of CR LF",
         {"0!\r", "b1111111111111111 # \t\r", "bz %\r"},
         "30> 0 = ffff XXXXXXXXXX ZZ\n"},
    };
    for (const Case &c : cases) {
        std::string alone = "#0\n", together = "#0";
        for (const std::string &line : c.lines) {
            alone += line + "\n";
            // A carriage return at the end of a change now stands between two changes, where it
            // has to count as a blank.
            together += " " + line;
        }
        // Both forms end in a line feed, so the #30 added below starts a line of its own.
        for (const std::string &changes : {alone, together + "\n"}) {
            Read read = read_dump(declarations + changes + "#30\n");
            EXPECT_EQ(read.fault, "") << c.what;
            EXPECT_EQ(read.table,
                      "INPUTS clk;\nOUTPUTS pc wide alu;\nPATTERN\n" + std::string(c.row))
                << c.what << (changes == alone ? ", one a line" : ", on one line");
        }
    }
}
