/*
 * Feeds hex text to the loader and checks what it leaves in a machine: the words, the loaded
 * length, the registers and the count of fields not wholly numbers. Further tests cover a file too
 * long for memory, and the fetch and range check that depend on the loaded length. Most tests
 * share one machine, so each of these loads its own text before looking at it.
 */
#include "simulator/loader.h"
#include "simulator/machine.h"
#include "simulator/run_messages.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

Machine machine;

// Copies up to the loaded length only, so a comparison catches a missing or surplus word as well
// as a wrong one.
std::vector<Word> loaded_words() {
    return std::vector<Word>(machine.memory, machine.memory + machine.length);
}

struct LoaderCase {
    const char *what;
    std::string text;
    std::vector<Word> words;
};

// A field gives the number it starts with: "5,6" gives 5, and "1\t2" is one field that gives 1. Of
// a longer number the low 32 bits stay, so 123456789 loads as 0x23456789. The NUL case passes its
// length, 9, because the string would otherwise end at the NUL.
const LoaderCase loader_cases[] = {
    {"one word a line", "e071\n0005\n", {0xE071, 5}},
    {"many words a line", "  1 2  3\n4\n", {1, 2, 3, 4}},
    {"last line without a line feed", "1\n2", {1, 2}},
    {"empty file", "", {}},
    {"empty lines and trailing blanks give no word", "\n1  \n\n \n2\n", {1, 2}},
    {"CR LF line ends", "1\r\n2\r\n", {1, 2}},
    {"either case and a 0x prefix", "ABcd 0x1F 0X2e\n", {0xABCD, 0x1F, 0x2E}},
    {"text after the digits is ignored", "12zz 0xg 5,6\n", {0x12, 0, 5}},
    {"a field that is no number gives no word", "zz 1 xyz 2 - +\n", {1, 2}},
    {"a tab ends a number and does not separate", "1\t2 \t3\n", {1, 3}},
    {"signs and words beyond 16 bits stay as read",
     "-1 +10 10000 123456789\n",
     {-1, 0x10, 0x10000, 0x23456789}},
    {"blanks inside quotes do not separate", "1 \"2 3\" 4 \"5\n", {1, 4}},
    {"a NUL ends what the line holds", std::string("1 2\0 3\n4\n", 9), {1, 2, 4}},
};

class Loader : public testing::TestWithParam<LoaderCase> {};

TEST_P(Loader, LoadsTheWordsInOrderFromAddressZero) {
    EXPECT_TRUE(load_text(GetParam().text, machine));
    EXPECT_EQ(loaded_words(), GetParam().words);
}

// Tests are named by index because the descriptions hold blanks, which a gtest name may not.
INSTANTIATE_TEST_SUITE_P(Formats, Loader, testing::ValuesIn(loader_cases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// Loads into a machine of its own and returns only the record of skipped fields. The stream is
// opened for reading, so the const_cast never leads to a write into the text.
SkippedFields skipped_in(const std::string &text) {
    std::FILE *input = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    LineReader reader;
    line_reader_open(reader, input);
    SkippedFields skipped;
    std::unique_ptr<Machine> machine(new Machine);
    load_hex_file(reader, *machine, skipped);
    std::fclose(input);
    return skipped;
}

// A field may load a word and still count: "addi" loads 0xadd, and -1 loads as a number, yet both
// are counted. The line kept is the first with such a field, without its line end.
TEST(Loader, CountsTheFieldsThatAreNotWhollyANumber) {
    struct Case {
        std::string text;
        int count;
        long first_line;
        const char *line_text;
    } cases[] = {
        {"e071\n0005\n", 0, 0, ""},
        {"  1 2  3  \n\n0x1F 0X2e ABcd\r\n", 0, 0, ""}, // blanks, empty lines, prefixes
        {"e071\n\tadd r1, r2, r3\r\nhalt\n", 5, 2, "\tadd r1, r2, r3"}, // "\tadd" is one field
        {"addi 1\n", 1, 1, "addi 1"},                                   // read in part: 0add
        {"12zz -1 +10 \"5\" 1\t2\n", 5, 1, "12zz -1 +10 \"5\" 1\t2"},
    };
    for (const Case &c : cases) {
        SkippedFields skipped = skipped_in(c.text);
        EXPECT_EQ(skipped.count, c.count) << c.text;
        EXPECT_EQ(skipped.first_line, c.first_line) << c.text;
        EXPECT_EQ(skipped.line_text, c.line_text) << c.text;
    }
    // The quoted line is cut after 200 characters and marked with an ellipsis.
    std::string long_line(1000, 'z');
    EXPECT_EQ(skipped_in(long_line).line_text, std::string(200, 'z') + "…");
}

TEST(Loader, ResetsRegistersAndClearsWhatAnEarlierLoadLeft) {
    load_text("1 2 3 4\n", machine);
    // Spoils a register first, so the loop below fails if the second load does not reset it.
    machine.registers[3] = 0;
    load_text("9\n", machine);
    EXPECT_EQ(loaded_words(), std::vector<Word>{9});
    EXPECT_EQ(machine.memory[1], 0);
    for (int k = 1; k < REGISTER_COUNT; ++k)
        EXPECT_EQ(machine.registers[k], k * 0x1111);
}

TEST(Loader, ReadsALongLineWholeWithoutSplittingAWord) {
    // A number of 3000 digits is one word: its value is its last eight digits.
    std::string digits = std::string(2992, '0') + "0000e071";
    // The 5 behind the number shows that the rest of the long line is still read as separate
    // fields.
    EXPECT_TRUE(load_text(digits + " 5\n", machine));
    EXPECT_EQ(loaded_words(), (std::vector<Word>{0xE071, 5}));
}

TEST(Loader, StopsAtAFullMemoryAndSaysSo) {
    std::string full;
    for (int i = 0; i < MEMORY_SIZE; ++i)
        full += std::to_string(i % 10) + "\n";
    // Exactly as many words as memory holds is no overflow; only a further word makes the load
    // return false.
    EXPECT_TRUE(load_text(full, machine));
    EXPECT_EQ(machine.length, MEMORY_SIZE);

    EXPECT_FALSE(load_text(full + "7 8\n", machine));
    EXPECT_EQ(machine.length, MEMORY_SIZE);
    // The last index is 511 and 511 % 10 is 1, so a 1 here shows that the surplus 7 and 8
    // overwrote nothing.
    EXPECT_EQ(machine.memory[MEMORY_SIZE - 1], 1);
}

TEST(Loader, TellsAnOverflowOncePerRun) {
    // One word plus MEMORY_SIZE zeros is one too many. The messages are compared whole, so a
    // second notice would fail the test.
    std::string text = "e071\n";
    for (int i = 0; i < MEMORY_SIZE; ++i)
        text += "0\n";
    Outcome run = run_text(text);
    EXPECT_EQ(run.messages, "file: prog.hex holds more than 512 words; the rest is ignored\n");
}

// The bound is the loaded length, here 2, and addresses past the array or below zero must also
// give 0 instead of being used as an index.
TEST(Machine, FetchOutsideMemoryReadsZero) {
    load_text("1 2\n", machine);
    EXPECT_EQ(fetch_word(machine, 1), 2);
    EXPECT_EQ(fetch_word(machine, 2), 0); // above the loaded length, inside the array
    EXPECT_EQ(fetch_word(machine, MEMORY_SIZE), 0);
    EXPECT_EQ(fetch_word(machine, 0x7777), 0);
    EXPECT_EQ(fetch_word(machine, -1), 0);
}

TEST(Machine, RangeCheckNamesTheAddressInHex) {
    load_text("1 2\n", machine);
    EXPECT_TRUE(in_range(machine, 0));
    EXPECT_TRUE(in_range(machine, 1));
    EXPECT_FALSE(in_range(machine, 2));
    EXPECT_FALSE(in_range(machine, -64));
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *messages = open_memstream(&text, &size);
    write_range_message(messages, 2);
    write_range_message(messages, -64);
    // The text and its size are dependable only once the stream is closed, and the buffer is then
    // the caller's to free. The address -64 prints as its 32-bit two's complement, ffffffc0.
    std::fclose(messages);
    EXPECT_EQ(std::string(text, size), "address 2 out of range\naddress ffffffc0 out of range\n");
    std::free(text);
}

} // namespace
