// Warnings: code that assembles but cannot be what its writer meant.
//
// Given only where the location lines are (at a terminal, or with --where)
// and only after the source has assembled, by one more read of the source
// with the finished label table; the machine code is never touched. Each has
// the form of an error's block with "warning:" in its place, and a last line
// counts them:
//
//   warning: 1 is read as register r1
//   sum.asm:4:         add r1, r1, 1
//                                  ^
//   hint: for a constant, use addi
//   1 warning
#ifndef ASSEMBLER_WARNINGS_H
#define ASSEMBLER_WARNINGS_H

#include "assembler/label_table.h"

#include <cstdio>
#include <string>

// Reads `source` (seekable) again from its start and appends its warnings to
// `out`; returns how many there were.
int append_warnings(std::string &out, std::FILE *source, const char *source_name,
                    const LabelTable &labels);

#endif
