// The machine-code loader.
//
// A machine-code file holds hexadecimal words separated by blanks and line
// breaks, any number to a line; the assembler writes one four-digit word a
// line. Each line is cut into fields at blanks (quote-aware, as everywhere in
// the toolchain) and each field read as "%x" reads it; a field that holds no
// number (an empty line, trailing blanks) gives no word. The words fill memory
// from address 0.
#ifndef SIMULATOR_LOADER_H
#define SIMULATOR_LOADER_H

#include "common/line_reader.h"
#include "simulator/machine.h"

#include <cstdint>
#include <string>

// The fields the loader read only in part or not at all: those that are not
// wholly a hexadecimal number (digits, after an optional 0x). "addi" loads
// 0add and "r1," nothing; text given as machine code (the assembly source
// by mistake) is mostly such fields.
struct SkippedFields {
    int count = 0;
    long first_line = 0;   // the number of the first one's line; 0: none
    std::string line_text; // that line, as a message shows it (shown_text)
};

// What to say of such fields to a person who may have given the source.
constexpr const char *ASSEMBLE_FIRST =
    "is this the assembly source? assemble it first: assembler FILE.asm FILE.hex";

// The words of a file past what memory holds: how many, and a hash of them
// (64-bit FNV-1a of each word) to hold a listing's words against.
struct WordsBeyond {
    long count = 0;
    std::uint64_t hash = 0xCBF29CE484222325u;
};

// Resets `machine` and loads into it the words that `reader` has from where
// it stands to the end, noting the fields that are not words in `skipped`.
// Returns false when the file holds more words than memory: the first
// MEMORY_SIZE are loaded and the rest ignored, or, with `beyond`, read to the
// end of the file and counted there.
bool load_hex_file(LineReader &reader, Machine &machine, SkippedFields &skipped,
                   WordsBeyond *beyond = nullptr);

// Loads the words of one line after those already loaded; false when memory
// is full and a word is left over (with `beyond`, that word and those after
// it are counted there instead, and the answer is true). Counts the fields
// that are not wholly a hexadecimal number in `skipped_count`.
bool load_hex_line(char *line, Machine &machine, int &skipped_count, WordsBeyond *beyond = nullptr);

// Adds `value`, a word past memory, to `beyond`.
void add_word_beyond(WordsBeyond &beyond, unsigned value);

#endif
