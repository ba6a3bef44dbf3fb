// The listing reader refuses what is not a listing, naming the line.
#include "common/listing_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The listing line read_listing stops at, 0 when it reads `text` whole.
long bad_line_of(const std::string &text) {
    std::FILE *file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    LineReader reader;
    line_reader_open(reader, file);
    Listing listing;
    long bad_line = 0;
    // `bad_line` is used only when the reading fails. Lines count from 1, so 0 is free to mean
    // success.
    bool read = read_listing(reader, listing, bad_line);
    std::fclose(file);
    return read ? 0 : bad_line;
}

} // namespace

TEST(ListingReader, RefusesRowsThatBreakTheLayoutOrTheNumbering) {
    const std::string good = "    1  0000  6404  movi r1, 300\n    1  0001  252c\n";
    struct Case {
        const char *name;
        std::string text;
        // Counts the lines of the listing, not the source line numbers printed in it: the row "
        // 1  0002  0000  nop" after `good` is reported as 3. Blank lines count too, which puts the
        // broken label row at 4.
        long bad_line;
    } cases[] = {
        {"a listing", good + "    2              \n\n0000  start\n0001  \n", 0},
        {"cut short by an error: no label table", good, 0},
        {"blank lines' trailing blanks gone", "    1\n    2  0000  0000  nop\n", 0},
        {"not a row", "hello\n", 1},
        {"a line skipped", "    2  0000  0000  nop\n", 1},
        {"an address skipped", good + "    2  0003  0000  nop\n", 3},
        {"a further word of a line without words", "    1              # c\n    1  0000  0000\n",
         2},
        {"a further word with text", good + "    1  0002  0000  nop\n", 3},
        {"a word not in hexadecimal", "    1  0000  00g0  nop\n", 1},
        {"a label row without its gap", good + "\n0000 start\n", 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bad_line_of(c.text), c.bad_line) << c.name;
}
