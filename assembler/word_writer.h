// The machine-code file: one word a line as printf("%04hx\n") would write
// it, four lowercase hexadecimal digits of the low 16 bits.
#ifndef ASSEMBLER_WORD_WRITER_H
#define ASSEMBLER_WORD_WRITER_H

#include "isa.h"

#include <cstdio>
#include <string>
#include <vector>

// The text of the machine-code file that holds `words`.
std::string machine_code_text(const std::vector<Word> &words);

// Writes that text on `file`, in one write, and flushes it; false when the
// write failed.
bool write_words(std::FILE *file, const std::vector<Word> &words);

#endif
