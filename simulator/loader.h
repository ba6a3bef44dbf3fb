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

#include "line_reader.h"
#include "machine.h"

// Resets `machine` and loads into it the words that `reader` has from where
// it stands to the end. Returns false when the file holds more words than
// memory: the first MEMORY_SIZE are loaded and the rest ignored.
bool load_hex_file(LineReader &reader, Machine &machine);

// Loads the words of one line after those already loaded; false when memory
// is full and a word is left over.
bool load_hex_line(char *line, Machine &machine);

#endif
