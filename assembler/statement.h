// The statement reader: one source line into a label, a mnemonic and up to
// three operands.
//
//   [label:] mnemonic [operand1 [operand2 [operand3]]] [ignored...]
//
// The first token ends at a blank, a tab or the line end (a comma does not end
// it); when its last character is a colon it is a label, and the mnemonic is
// the next token, delimited the same way. Operands are delimited by any run of
// commas, blanks and tabs; tokens after the third are ignored. A line without
// tokens, or whose first token begins with '#', holds no statement. The line is
// cut in place, so every text points into the line buffer.
#ifndef ASSEMBLER_STATEMENT_H
#define ASSEMBLER_STATEMENT_H

#include "assembler/messages.h"
#include "common/line_reader.h"

#include <cstddef>

struct Statement {
    const char *line = nullptr; // the line the texts lie in (cut in place)
    const char *line_end = nullptr;
    long line_number = 0; // of that line in the source, from 1; counted by read_statement
    char *label;          // null without a label; "" for a lone colon
    char *opcode;         // the mnemonic; null on a line that holds only a label
    char *operand1;
    char *operand2;
    char *operand3; // each null when the line has no more tokens
};

// Cuts `line` (zero-terminated) into `statement`; false when it holds none.
bool split_statement(char *line, Statement &statement);
// The same for a line of `length` bytes before its terminator, NULs included.
bool split_statement(char *line, std::size_t length, Statement &statement);

// Reads lines until one holds a statement; false at the end of the source.
// Counts every line read in `statement.line_number`, which starts at 0.
bool read_statement(LineReader &reader, Statement &statement);

// Records in `error` where it is: the statement's line and, when the word at
// fault lies in it, the word's place. Returns false, for `return locate(...)`.
bool locate(AssemblyError &error, const Statement &statement);

#endif
