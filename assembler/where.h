// Where an error is, for a person at a terminal: beneath the message, the
// place in the usual compiler form and the line as it was written, a marker
// under the word at fault, and a hint when a common mistake explains it.
//
//   error: undefined label [lopp]
//   count.asm:13:         bne r1, r0, lopp
//                                     ^~~~
//   hint: did you mean 'loop' (line 4)?
#ifndef ASSEMBLER_WHERE_H
#define ASSEMBLER_WHERE_H

#include "assembler/label_table.h"
#include "assembler/messages.h"

#include <cstdio>
#include <string>

// Appends "NAME:LINE: TEXT", then, when `column` is 0 or more, a marker under
// the `width` characters from there (tabs in the line are kept in the
// marker's indent, so it lines up however wide the terminal sets them).
void append_source_line(std::string &out, const char *name, long line, const char *text,
                        long column, long width);

// The place, line, marker and hint of an error of pass one or two in the
// source `source_name`, which is read again from its start (it is seekable).
void append_where(std::string &out, std::FILE *source, const char *source_name,
                  const AssemblyError &error, const LabelTable &labels);

// Appends "hint: TEXT" when `hint` is not empty.
void append_hint(std::string &out, const std::string &hint);

#endif
