// The listing of tricky sources, and the listing read back by the one reader
// of listings: the lines as written, each word once at its address.
#include "assembler/assemble.h"
#include "assembler/word_writer.h"
#include "common/listing_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The stream comes back rewound, ready for reading; the caller closes it.
std::FILE *file_of(const std::string &text) {
    std::FILE *file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

// Reads from the start wherever the stream stands, and leaves it open for the caller to close.
std::string contents(std::FILE *file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// What one assembly gives: status is 0 on success and 1 on failure, and words is the machine-code
// text, not the numbers.
struct Listed {
    int status;
    std::string words, listing, messages;
};

// With `listed` false, no listing is asked for.
Listed assemble_listing(const std::string &source, bool where = false, bool listed = true) {
    std::FILE *in = file_of(source), *out = std::tmpfile();
    // No output streams are given here, so the words and the listing come back in the result and
    // are written or copied from there.
    AssemblyOptions options{in, "in.asm", where, listed};
    AssemblyResult run = assemble(options);
    write_words(out, run.words);
    Listed result{run.assembled ? 0 : 1, contents(out), run.listing, assembler_messages(run)};
    for (std::FILE *file : {in, out})
        std::fclose(file);
    return result;
}

// Parses listing text with the shared reader. The failure message is built only after read_listing
// has returned, so bad_line already holds the line it stopped at.
Listing read_back(const std::string &text) {
    std::FILE *file = file_of(text);
    LineReader reader;
    line_reader_open(reader, file);
    Listing listing;
    long bad_line = 0;
    EXPECT_TRUE(read_listing(reader, listing, bad_line)) << "listing line " << bad_line;
    std::fclose(file);
    return listing;
}

// The name only labels a failure; the listing is compared byte for byte, spaces at line ends
// included.
struct Case {
    const char *name;
    std::string source, listing;
};

} // namespace

TEST(Listing, LaysOutEveryLineBesideItsWordsThenTheLabels) {
    const std::string long_comment = "# " + std::string(70000, 'x');
    // A row is the line number in five columns, then address and word in four digits each, with
    // two spaces between, so source text starts after 19 characters. Lines without words fill that
    // space with blanks, and further words of a line get rows without text. movi takes two words:
    // 300 is 4 * 64 + 44, giving 6404 and 24ac. A blank line ends the rows even when no labels
    // follow, and a lone label takes the address of the next word.
    const Case cases[] = {
        {"words of one line, lone label, comment and blank line",
         "start:  movi r1, 300   # two words\n"
         "\n"
         "# a comment\n"
         "lone:\n"
         "        .space 3\n"
         "end:    halt\n",
         "    1  0000  6404  start:  movi r1, 300   # two words\n"
         "    1  0001  24ac\n"
         "    2              \n"
         "    3              # a comment\n"
         "    4              lone:\n"
         "    5  0002  0000          .space 3\n"
         "    5  0003  0000\n"
         "    5  0004  0000\n"
         "    6  0005  e071  end:    halt\n"
         "\n"
         "0000  start\n"
         "0002  lone\n"
         "0005  end\n"},
        {"line ends: CRLF, and a last line without one (its CR belongs to it)",
         "nop\r\n\r\n.fill 10\r",
         "    1  0000  0000  nop\n"
         "    2              \n"
         "    3  0001  000a  .fill 10\n"
         "\n"},
        {"tabs kept as written", "\tadd\tr1,\tr2,\tr3\n",
         "    1  0000  0503  \tadd\tr1,\tr2,\tr3\n\n"},
        {"a line longer than the line reader's block", long_comment + "\nnop\n",
         "    1              " + long_comment + "\n    2  0000  0000  nop\n\n"},
        {"an empty source", "", "\n"},
    };
    for (const Case &c : cases) {
        Listed result = assemble_listing(c.source);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.listing, c.listing) << c.name;
    }
}

TEST(Listing, EndsBeforeTheFailingLineAsTheMachineCodeDoes) {
    // Pass two stops at line 3: the words of lines 1 and 2 stay, and so do their rows.
    Listed result = assemble_listing("nop\nmovi r1, 5\nadd r1, r2, r9\nhalt\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.words, "0000\n6400\n2485\n");
    // The rows stop short with neither the closing blank line nor a label table, which only a
    // finished listing has.
    EXPECT_EQ(result.listing, "    1  0000  0000  nop\n"
                              "    2  0001  6400  movi r1, 5\n"
                              "    2  0002  2485\n");
    // The message is the one without a listing, location lines and all:
    // the listing copies each line before it is cut.
    for (bool where : {false, true}) {
        // The same failing source is run with and without a listing, so any difference in the
        // messages comes from the listing alone.
        Listed plain = assemble_listing("nop\nHALT\n", where, false);
        Listed listed = assemble_listing("nop\nHALT\n", where);
        EXPECT_EQ(listed.messages, plain.messages);
        EXPECT_EQ(listed.listing, "    1  0000  0000  nop\n");
    }
    // Pass one stops before a word is written: both stay empty.
    result = assemble_listing("x: nop\nx: nop\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.words, "");
    EXPECT_EQ(result.listing, "");
}

TEST(Listing, OnAStreamIsTheListingKept) {
    // Some 280 KiB of rows, written in several blocks as they are made.
    std::string source = "first:\n";
    // Each round adds 103 rows: 100 for .space, two for movi and one for the comment. At 18 bytes
    // for a row without text, 150 rounds pass 262144 bytes, the 4u << 16 checked below.
    for (int n = 0; n < 150; ++n)
        source += "  .space 100\n  movi r1, " + std::to_string(n) + "\n# a comment\n";
    source += "last: halt\n";
    // The second tail branches to an undefined label, so assembly fails at the very end. What was
    // streamed by then must equal what the in-memory run kept.
    for (const std::string &tail : {std::string(), std::string("  bne r0, r0, nowhere\n")}) {
        Listed kept = assemble_listing(source + tail);
        std::FILE *in = file_of(source + tail), *code = std::tmpfile(), *out = std::tmpfile();
        // With streams given for code and listing, both go straight there and the result's own
        // copies stay empty.
        AssemblyResult run = assemble({in, "in.asm", false, true, code, "out.hex", out});
        EXPECT_EQ(run.assembled, tail.empty());
        EXPECT_TRUE(run.listing.empty());
        EXPECT_TRUE(run.words.empty());
        EXPECT_GT(kept.listing.size(), 4u << 16);
        EXPECT_EQ(contents(out), kept.listing);
        EXPECT_EQ(contents(code), kept.words);
        for (std::FILE *file : {in, code, out})
            std::fclose(file);
    }
}

TEST(Listing, ReadsBackAsTheSourceAndItsWords) {
    // Mixes a CRLF end, a tab, a blank line and a last line without a line feed. The CR is gone
    // when read back; the tab stays.
    const std::string source = "start:\tmovi r1, 300\r\n\n# c\nlone:\n .space 2\nend: halt";
    Listed result = assemble_listing(source);
    ASSERT_EQ(result.status, 0);
    Listing listing = read_back(result.listing);
    ASSERT_EQ(listing.lines.size(), 6u);
    EXPECT_STREQ(listing_text_of(listing, 1), "start:\tmovi r1, 300");
    EXPECT_STREQ(listing_text_of(listing, 2), "");
    EXPECT_STREQ(listing_text_of(listing, 6), "end: halt");
    // Lines count from 1. Past the last one the text is null, while a blank line that exists gives
    // an empty string.
    EXPECT_EQ(listing_text_of(listing, 7), nullptr);
    const long lines[] = {1, 1, 5, 5, 6};
    ASSERT_EQ(listing.words.size(), 5u);
    for (long address = 0; address < 5; ++address)
        EXPECT_EQ(listing_line_of(listing, address), lines[address]) << address;
    // 0 can mean "no such word" because line numbers start at 1.
    EXPECT_EQ(listing_line_of(listing, 5), 0);
    EXPECT_EQ(listing.words[4].word, 0xE071);
    // Must be an ASSERT: the next line dereferences the pointer.
    ASSERT_NE(listing_label(listing, "lone"), nullptr);
    EXPECT_EQ(listing_label(listing, "lone")->address, 2);
    EXPECT_EQ(listing_label(listing, "end")->address, 4);
    EXPECT_EQ(listing_label(listing, "nowhere"), nullptr);
}
