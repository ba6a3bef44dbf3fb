/*
 * Puts bytes into temporary files and checks the lines that read_line makes of them. A reader is
 * opened on a stream, read until null comes back, and the stream is closed by the caller, not by
 * the reader. Null stands for the end of the file, a line over the limit and a failed read alike;
 * too_long and error tell which it was. A rewind makes the same reader start again.
 */
#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The caller closes the file, which also deletes it, as tmpfile promises. The rewind is needed
// twice over: it goes back to the first byte, and C asks for a repositioning between writing and
// reading one stream.
std::FILE *file_holding(const std::string &bytes) {
    std::FILE *file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// Every line of `bytes` as read_line hands it out, each up to its length.
std::vector<std::string> all_lines(const std::string &bytes) {
    std::FILE *file = file_holding(bytes);
    LineReader reader;
    line_reader_open(reader, file);
    std::vector<std::string> lines;
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        EXPECT_EQ(line[length], '\0');
        // Built from the length, so that a zero byte within a line does not cut it short.
        lines.emplace_back(line, length);
    }
    std::fclose(file);
    return lines;
}

} // namespace

TEST(LineReader, HandsOutLinesWithTheirLineFeed) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(all_lines(""), Lines{});
    EXPECT_EQ(all_lines("a\nbc\n"), (Lines{"a\n", "bc\n"}));
    EXPECT_EQ(all_lines("a\n\nb"), (Lines{"a\n", "\n", "b"})); // last line without LF
    EXPECT_EQ(all_lines("a\r\nb\r\n"), (Lines{"a\n", "b\n"})); // CR LF is one line end
    EXPECT_EQ(all_lines("\r\n"), (Lines{"\n"}));
    EXPECT_EQ(all_lines("a\rb\r"), (Lines{"a\rb\r"})); // a lone CR is text
    // Just the one CR next to the line feed goes; the CR before it stays as text.
    EXPECT_EQ(all_lines("a\r\r\n"), (Lines{"a\r\n"}));
    // The 5 counts the zero byte, which a plain literal would end at.
    EXPECT_EQ(all_lines(std::string("a\0b\nc", 5)), (Lines{std::string("a\0b\n", 4), "c"}));
}

TEST(LineReader, ReadsLinesFarLongerThanItsBlockWhole) {
    // 196625 bytes, more than three blocks of 64 KiB; the odd 17 keeps the end of the line off a
    // block boundary.
    std::string long_line(3 * 65536 + 17, 'x');
    auto lines = all_lines("first\n" + long_line + "\r\nlast\n" + long_line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "first\n");
    EXPECT_EQ(lines[1], long_line + "\n");
    EXPECT_EQ(lines[2], "last\n");
    EXPECT_EQ(lines[3], long_line);
}

TEST(LineReader, LinesAcrossBlockBoundariesAreIntact) {
    // Many short lines whose ends fall on every offset of the 64 KiB blocks.
    std::string bytes;
    std::vector<std::string> expected;
    // Lengths run from 0 to 22 before the line end, and every fifth line ends in CR LF, so a
    // boundary can also part a CR from its line feed. 300000 bytes reach into a fifth block.
    for (int i = 0; bytes.size() < 300000; ++i) {
        std::string line = std::string(i % 23, 'a' + i % 26) + (i % 5 == 0 ? "\r\n" : "\n");
        bytes += line;
        // A CR LF line is expected back with the line feed alone: its last two bytes are cut and
        // one is added.
        expected.push_back(i % 5 == 0 ? line.substr(0, line.size() - 2) + "\n" : line);
    }
    EXPECT_EQ(all_lines(bytes), expected);
}

TEST(LineReader, CallersMayCutLinesInPlace) {
    std::FILE *file = file_holding("ab cd\nef\n");
    LineReader reader;
    line_reader_open(reader, file);
    char *line = read_line(reader);
    // Index 2 is the blank and index 5 the line feed of "ab cd\n". The next line must still be
    // found, so the reader may not search the handed-out line again for its end.
    line[2] = '\0';
    line[5] = 'X'; // even the line feed
    EXPECT_STREQ(read_line(reader), "ef\n");
    EXPECT_EQ(read_line(reader), nullptr);
    EXPECT_EQ(read_line(reader), nullptr);
    std::fclose(file);
}

// A UTF-8 byte-order mark is skipped at the start of the file only, and again
// after a rewind; a part of one is text.
TEST(LineReader, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    using Lines = std::vector<std::string>;
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(all_lines(mark + "halt\n" + mark + "x\n"), (Lines{"halt\n", mark + "x\n"}));
    EXPECT_EQ(all_lines(mark + "\r\n"), (Lines{"\n"}));
    // A file of nothing but the mark gives one empty line, whereas an empty file gives none.
    EXPECT_EQ(all_lines(mark), (Lines{""}));
    EXPECT_EQ(all_lines("\xEF\xBB\n"), (Lines{"\xEF\xBB\n"}));
    std::FILE *file = file_holding(mark + "one\n");
    LineReader reader;
    line_reader_open(reader, file);
    EXPECT_STREQ(read_line(reader), "one\n");
    line_reader_rewind(reader);
    EXPECT_STREQ(read_line(reader), "one\n");
    std::fclose(file);
}

TEST(LineReader, RewindStartsAgainFromTheFirstLine) {
    std::FILE *file = file_holding("one\ntwo\n");
    LineReader reader;
    line_reader_open(reader, file);
    EXPECT_STREQ(read_line(reader), "one\n");
    line_reader_rewind(reader);
    EXPECT_STREQ(read_line(reader), "one\n");
    EXPECT_STREQ(read_line(reader), "two\n");
    EXPECT_EQ(read_line(reader), nullptr);
    // This second rewind comes after the end was reached, the first one after a single line; both
    // have to work.
    line_reader_rewind(reader);
    EXPECT_STREQ(read_line(reader), "one\n");
    std::fclose(file);
}

TEST(LineReader, ALineUpToTheLimitIsWholeAndALongerOneEndsTheReading) {
    std::string longest(LINE_LIMIT, 'x');
    // With its CR this line is exactly LINE_LIMIT bytes long, so it still passes.
    std::string before_cr(LINE_LIMIT - 1, 'x'); // a CR before the line feed counts
    auto lines = all_lines("a\n" + longest + "\n" + before_cr + "\r\nb\n" + longest);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], longest + "\n");
    EXPECT_EQ(lines[2], before_cr + "\n");
    EXPECT_EQ(lines[4], longest);

    // The x makes the third line one byte too long. The line after it is there to show that
    // reading does not resume behind it.
    std::FILE *file = file_holding("a\nb\n" + longest + "x\nnever read\n");
    LineReader reader;
    line_reader_open(reader, file);
    EXPECT_STREQ(read_line(reader), "a\n");
    EXPECT_STREQ(read_line(reader), "b\n");
    EXPECT_FALSE(reader.too_long);
    EXPECT_EQ(read_line(reader), nullptr);
    EXPECT_EQ(read_line(reader), nullptr); // and stays ended
    EXPECT_TRUE(reader.too_long);
    // Lines count from 1, and the refused line is counted as well.
    EXPECT_EQ(line_too_long_text(reader), "line 3 is longer than 32 MiB");
    std::fclose(file);
}

TEST(LineReader, TheLimitCountsTheBytesBeforeTheLineFeed) {
    std::string longest(LINE_LIMIT, 'x');
    // Each end puts the line one byte over the limit, whether it closes with LF, CR LF or the end
    // of the file. In the last case the CR itself is the byte too many.
    for (const std::string &end :
         {std::string("y\n"), std::string("y\r\n"), std::string("y"), std::string("\r\n")}) {
        std::FILE *file = file_holding(longest + end);
        LineReader reader;
        line_reader_open(reader, file);
        EXPECT_EQ(read_line(reader), nullptr);
        EXPECT_TRUE(reader.too_long);
        EXPECT_EQ(reader.line_number, 1);
        std::fclose(file);
    }
}

TEST(LineReader, AFailedReadEndsTheReadingWithItsReasonNotAsTheEndOfTheFile) {
    struct Case {
        const char *name;
        const char *mode;
        int error;
    };
    // Has to stay open until the loop is done, since the /proc name leads to it only while its
    // descriptor exists.
    std::FILE *kept = std::tmpfile(); // a name for a file that opens write-only
    std::string written = "/proc/self/fd/" + std::to_string(fileno(kept));
    // Both open without complaint and fail at the first read: a folder opened for reading gives
    // EISDIR, a stream opened for writing gives EBADF.
    for (const Case &c : {Case{".", "r", EISDIR}, Case{written.c_str(), "w", EBADF}}) {
        std::FILE *file = std::fopen(c.name, c.mode);
        ASSERT_NE(file, nullptr) << c.name;
        LineReader reader;
        line_reader_open(reader, file);
        EXPECT_EQ(read_line(reader), nullptr);
        EXPECT_EQ(reader.error, c.error) << c.name;
        EXPECT_FALSE(reader.too_long);
        EXPECT_EQ(read_error_text(reader),
                  std::string("cannot be read: ") + std::strerror(c.error));
        // A rewind also clears the error, so an old failure is not taken for a new one.
        line_reader_rewind(reader);
        EXPECT_EQ(reader.error, 0);
        std::fclose(file);
    }
    std::fclose(kept);
}
