/*
 * Checks the HTML tables of registers and memory character for character. Each test loads a
 * program text into the one shared machine, has a table writer print it into a string through
 * `printed`, and compares the whole output or just its tail.
 */
#include "simulator/machine.h"
#include "simulator/tables.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Carries state from test to test, so each test calls `load_text` before it prints.
Machine machine;

// What `write` writes of the machine as it stands.
template <typename Write> std::string printed(Write write) {
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    write(out, machine);
    // Closing flushes the stream and brings `text` and `size` up to date; they can't be relied on
    // before this.
    std::fclose(out);
    std::string result(text, size);
    // The buffer of `open_memstream` is the caller's to free, here once `result` holds its copy.
    std::free(text);
    return result;
}

TEST(Tables, RegistersInHexAndSigned16BitDecimal) {
    load_text("", machine);
    machine.registers[1] = 0xFFFF;
    // Hex keeps all the digits, 18000, while decimal takes 0x8000, which is -32768.
    machine.registers[2] = 0x18000; // only the low 16 bits count in the decimal row
    machine.registers[7] = 0x8000;
    EXPECT_EQ(printed(write_registers),
              "<p><table border>\n"
              "<p><tr bgcolor=CCCCFF><th>format<th>r1<th>r2<th>r3<th>r4<th>r5<th>r6<th>r7\n"
              "<tr align=center><th>hex<td>FFFF<td>18000<td>3333<td>4444<td>5555<td>6666<td>8000"
              "<tr align=center><th>decimal<td>-1<td>-32768<td>13107<td>17476<td>21845<td>26214"
              "<td>-32768\n"
              "</table>\n");
}

const char memory_head[] = "<p><table border>\n<p><tr bgcolor=CCCCFF><th>addr<th>0<th>1<th>2<th>3"
                           "<th>4<th>5<th>6<th>7<th>8<th>9<th>A<th>B<th>C<th>D<th>E<th>F\n";

std::string fillers(int count) {
    std::string cells;
    for (int i = 0; i < count; ++i)
        cells += "<td><br>";
    return cells;
}

TEST(Tables, EmptyMemoryHasItsHeaderAndFifteenFillers) {
    load_text("", machine);
    EXPECT_EQ(printed(write_memory), memory_head + fillers(15) + "\n</table>\n");
}

TEST(Tables, MemoryRowsOfSixteenBrokenInTheSourceAfterEight) {
    // Sixteen words fill row 0000, so -1 opens row 0010 and leaves 16 - 1 = 15 fillers.
    load_text("0 1 2 3 4 5 6 7 8 9 a b c d e f\n-1\n", machine);
    EXPECT_EQ(printed(write_memory),
              std::string(memory_head) +
                  "\n<tr align=center><td bgcolor=FFFFCC>0000<td>0000<td>0001<td>0002<td>0003"
                  "<td>0004<td>0005<td>0006<td>0007\n"
                  "<td>0008<td>0009<td>000A<td>000B<td>000C<td>000D<td>000E<td>000F\n"
                  "<tr align=center><td bgcolor=FFFFCC>0010<td>FFFFFFFF" +
                  fillers(15) + "\n</table>\n");
}

TEST(Tables, ARowEndingAtColumn7BreaksBeforeItsFillers) {
    load_text("0 1 2 3 4 5 6 7\n", machine);
    std::string table = printed(write_memory);
    // Eight words end at column 7: the line break comes first, then 16 - 8 = 8 fillers.
    std::string end = "<td>0006<td>0007\n" + fillers(8) + "\n</table>\n";
    EXPECT_EQ(table.substr(table.size() - end.size()), end);
}

TEST(Tables, AFullRowNeedsNoFiller) {
    load_text("0 1 2 3 4 5 6 7 8 9 a b c d e f\n", machine);
    std::string table = printed(write_memory);
    std::string end = "<td>000E<td>000F\n</table>\n";
    // A table shorter than `end` would wrap the subtraction, and `substr` would throw.
    EXPECT_EQ(table.substr(table.size() - end.size()), end);
}

} // namespace
