/*
 * Runs the assembler in-process on sources held in temporary files and compares status,
 * machine-code text and messages with fixed expectations. assemble_text carries most cases: it
 * writes the source to a stream, assembles it, writes the kept words to a second stream and reads
 * that back. The last test instead hands the assembler an output stream of its own, one too small
 * for the program.
 */
#include "assembler/assemble.h"
#include "assembler/word_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string output, messages;
};

// Closes the file as well as reading it, so the handle is dead afterwards. The rewind is also what
// allows reading after writing on the same stream.
std::string contents(std::FILE *file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

// Assembles `source` in-process; the words as the machine-code file holds them.
Outcome assemble_text(const std::string &source) {
    std::FILE *in = std::tmpfile();
    std::fwrite(source.data(), 1, source.size(), in);
    std::rewind(in);
    AssemblyOptions options{in, "in.asm"};
    AssemblyResult run = assemble(options);
    std::fclose(in);
    std::FILE *out = std::tmpfile();
    EXPECT_TRUE(write_words(out, run.words));
    return {run.assembled ? 0 : 1, contents(out), assembler_messages(run)};
}

} // namespace

TEST(Assemble, RunsBothPassesInProcessAndAgain) {
    const std::string source = "start: lli r1, 2\n"
                               "loop:  addi r1, r1, -1\n"
                               "       bne r1, r0, loop\n"
                               "       bne r0, r0, end\n"
                               "       .fill start\n"
                               "end:   halt\n";
    // Branch offsets count from the following word: the bne at 2 goes back to loop at 1, 1 - 3 =
    // -2, which is 7e in the low seven bits; the bne at 3 reaches end at 5 with 5 - 4 = 1.
    const std::string words = "2482\n24ff\nc47e\nc001\n0000\ne071\n";
    for (int run = 0; run < 2; ++run) { // the label table starts empty each time
        Outcome result = assemble_text(source);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, words);
        EXPECT_EQ(result.messages, "");
    }
}

TEST(Assemble, StopsAtTheFirstErrorKeepingWhatPassTwoWrote) {
    // r9 fails on the third line, so the words of the two lines before it remain and the nop after
    // it is never assembled.
    Outcome result = assemble_text("nop\nhalt\nadd r1, r2, r9\nnop\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "0000\ne071\n");
    EXPECT_EQ(result.messages, "error: register value [r9/9] out of range\n");

    result = assemble_text("nop\nfoo: nop\nfoo: nop\n"); // pass one writes nothing
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.messages, "error: duplicate label foo \n");
}

TEST(Assemble, ReportsAnOutputThatCannotBeWritten) {
    // A hundred words of four digits and a line feed take 500 bytes, far more than the 16 here, so
    // the write has to fail.
    char room[16];
    std::FILE *small = fmemopen(room, sizeof room, "w");
    ASSERT_NE(small, nullptr);
    std::FILE *in = std::tmpfile();
    std::fputs(".space 100\n", in);
    std::rewind(in);
    AssemblyResult run = assemble({in, "in.asm", false, false, small, "out.hex"});
    std::fclose(in);
    EXPECT_FALSE(run.assembled);
    EXPECT_EQ(assembler_messages(run), "error: cannot write out.hex\n");
    EXPECT_TRUE(run.words.empty()); // written, not kept
    EXPECT_FALSE(write_words(small, std::vector<Word>(100, 0)));
    std::fclose(small);
}
