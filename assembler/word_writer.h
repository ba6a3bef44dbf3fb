// Writing the machine-code file: one word a line as printf("%04hx\n") would
// write it, four lowercase hexadecimal digits of the low 16 bits.
//
// Words are gathered into a large block and leave in few big writes.
#ifndef ASSEMBLER_WORD_WRITER_H
#define ASSEMBLER_WORD_WRITER_H

#include "isa.h"

#include <cstdio>
#include <vector>

// Writes `words` on `file` and flushes it; false when any write failed.
bool write_words(std::FILE *file, const std::vector<Word> &words);

#endif
