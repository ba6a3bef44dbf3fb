// Writing the machine-code file: one word a line as printf("%04hx\n") would
// write it, four lowercase hexadecimal digits of the low 16 bits.
//
// A run writes its words as it makes them through a WordWriter: they are
// gathered into a large block and leave in few big writes, and a write that
// fails is remembered, so the assembler stops and says so. A program's words
// held whole are written, or made into text, by the functions below it.
#ifndef ASSEMBLER_WORD_WRITER_H
#define ASSEMBLER_WORD_WRITER_H

#include "common/isa.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::size_t WORD_BLOCK_SIZE = 1 << 16;
constexpr std::size_t WORD_LINE_SIZE = 5; // "%04hx\n"

struct WordWriter {
    std::FILE *file = nullptr;
    bool failed = false;
    std::size_t used = 0;
    char block[WORD_BLOCK_SIZE];
};

void open_words(WordWriter &writer, std::FILE *file);

// Passes what is gathered on to the file; false once any write has failed.
bool flush_words(WordWriter &writer);

// The line of `word` at `line`, WORD_LINE_SIZE characters.
inline void put_word_line(char *line, Word word) {
    constexpr char hex[] = "0123456789abcdef";
    line[0] = hex[(word >> 12) & 0xF];
    line[1] = hex[(word >> 8) & 0xF];
    line[2] = hex[(word >> 4) & 0xF];
    line[3] = hex[word & 0xF];
    line[4] = '\n';
}

inline void put_word(WordWriter &writer, Word word) {
    if (writer.used > WORD_BLOCK_SIZE - WORD_LINE_SIZE) flush_words(writer);
    put_word_line(writer.block + writer.used, word);
    writer.used += WORD_LINE_SIZE;
}

// The text of the machine-code file that holds `words`.
std::string machine_code_text(const std::vector<Word> &words);

// Writes that text on `file` and flushes it; false when a write failed.
bool write_words(std::FILE *file, const std::vector<Word> &words);

#endif
