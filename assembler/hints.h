// Hints: one line that names the common mistake behind an error, for a
// student reading the message at a terminal.
//
//   ADDI r1, r1, 1        mnemonics are lower case
//   loop:   # count down  after a lone label, '#' is read as the mnemonic
//   addi r3, r3   # dec   a comment after too few operands becomes operands
//   ; a comment           comments begin with '#', not ';'
//   lopp                  the nearest defined label, by edit distance
#ifndef ASSEMBLER_HINTS_H
#define ASSEMBLER_HINTS_H

#include "label_table.h"
#include "messages.h"
#include "statement.h"

#include <string>

// The hint for `error`, met in `statement` (read again from the line as it
// was written), or "" when no common mistake explains it. `word` is the word
// at fault in that statement's line, or null.
std::string hint_for(const AssemblyError &error, const Statement &statement, const char *word,
                     const LabelTable &labels);

// The number of single-character insertions, deletions and substitutions
// that turn `a` into `b`.
int edit_distance(const char *a, const char *b);

#endif
