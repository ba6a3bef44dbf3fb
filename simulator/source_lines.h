// The source lines of a run: the assembler's listing, read with the one
// listing reader and held against the machine code the run loaded.
//
// A listing that does not belong to the machine code would put wrong lines
// beside the pcs, which is worse than none: it belongs when it lists exactly
// the loaded words, each at its address.
#ifndef SIMULATOR_SOURCE_LINES_H
#define SIMULATOR_SOURCE_LINES_H

#include "common/listing_reader.h"
#include "simulator/loader.h"
#include "simulator/machine.h"

#include <string>

// Reads the listing file `name` into `listing` and holds it against the
// words `loaded` holds, from the machine-code file `hex_name`. Returns what
// is wrong, as the end of a message ("does not belong to prog.hex: ..."), or
// "" when the listing belongs.
// With `beyond`, the file's words past memory count too: a listing of them
// all belongs when it lists them word for word.
std::string read_source_lines(const char *name, const Machine &loaded, const char *hex_name,
                              Listing &listing, const WordsBeyond *beyond = nullptr);

// The source line of the instruction at `pc`; 0 without a listing or when
// no word of it stands there.
long source_line_of(const Listing *listing, long pc);

// The source line of `pc` and its text without the blanks around it, for a
// reader: "line 14: loop: add r2, r2, r1"; "" when there is none.
std::string source_line_note(const Listing *listing, long pc);

#endif
