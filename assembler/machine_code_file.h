// Whether the machine-code file named on the command line may be replaced.
//
// Opening it for writing empties it at once. When the two file names are
// swapped (`assembler prog.hex prog.asm`), that would destroy the source the
// student wrote. So an existing regular file is replaced only when it is
// machine code as the simulators load it (common/machine_code.h): empty, or
// hexadecimal words of either case, any number to a line, with or without a
// CR before the line feed. Anything else (a device, a pipe, a missing file)
// is opened as before.
#ifndef ASSEMBLER_MACHINE_CODE_FILE_H
#define ASSEMBLER_MACHINE_CODE_FILE_H

#include <string>

struct TextFound {
    long line = 0;    // the first line that is not machine code, from 1
    std::string text; // its first characters, without the line end
};

// False when `name` is a regular file that cannot be read or holds a line
// that is not machine code; `found` then says which line.
bool may_replace(const char *name, TextFound &found);

#endif
