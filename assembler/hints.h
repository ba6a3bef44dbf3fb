// Hints: one line that names the common mistake behind an error, for a
// student reading the message at a terminal.
//
//   ADDI r1, r1, 1        mnemonics are lower case
//   loop:   # count down  after a lone label, '#' is read as the mnemonic
//   addi r3, r3   # dec   a comment after too few operands becomes operands
//   ; a comment           comments begin with '#', not ';'
//   lopp                  the nearest defined label, by edit distance
//   top     addi ...      a label without its colon (named elsewhere)
//   sub r3, r1, r2        another processor's mnemonic: what to write here
//   lw r1, 4(r2)          base and offset are separate operands here
#ifndef ASSEMBLER_HINTS_H
#define ASSEMBLER_HINTS_H

#include "assembler/label_table.h"
#include "assembler/messages.h"
#include "assembler/statement.h"

#include <string>

// Where else in the source the word at fault stands, by line (0: nowhere):
// as an operand, and as the first word of a line without a label.
struct WordElsewhere {
    long as_operand = 0;
    long as_mnemonic = 0;
};

// The hint for `error`, met in `statement` (read again from the line as it
// was written), or "" when no common mistake explains it. `word` is the word
// at fault in that statement's line, or null.
std::string hint_for(const AssemblyError &error, const Statement &statement, const char *word,
                     const LabelTable &labels, const WordElsewhere &elsewhere = {});

// The number of single-character insertions, deletions and substitutions,
// and swaps of two neighbouring characters, that turn `a` into `b`.
int edit_distance(const char *a, const char *b);

// True when `operand` is written as OFFSET(BASE), as other processors write
// a memory operand (`4(r2)`, `(r2)`, `data(r2)`): this one reads it as a
// number or a name and the parenthesis is lost.
bool is_base_offset_form(const char *operand);

// What to write instead of the OFFSET(BASE) `operand` of `statement`:
// "this processor writes base and offset as separate operands: 'lw r1, r2, 4'".
std::string base_offset_advice(const Statement &statement, const char *operand);

// The comment marker of another language that `word` begins with ("//",
// "/*", ";"), or null.
const char *foreign_comment(const char *word);

// "';' does not start a comment: comments begin with '#'", for `marker`.
std::string foreign_comment_advice(const char *marker);

// "for a constant, use addi": a number as the last operand of add or nand.
std::string constant_advice(const Statement &statement, const char *operand);

#endif
