// The operand parsers: an operand text into a register number, an offset
// field or a 16-bit value.
//
// An operand that is an integer (is_integer) is a number; any other is the
// name of a label, whose value is its address. A name that no label defines
// is an error: assembling it as some stand-in value would give a wrong
// program without a word.
#ifndef ASSEMBLER_OPERANDS_H
#define ASSEMBLER_OPERANDS_H

#include "assembler/label_table.h"
#include "assembler/messages.h"

#include <cstdint>

// True when sscanf("%d") reads an integer at the start of `text`: optional
// white space, an optional sign, then a decimal digit. What follows does not
// matter, so 0x1F, 017 and 5abc are integers and loop and r3 are not.
bool is_integer(const char *text);

// A register: a decimal number 0 to 7, read as atoi reads it (so 07 is 7 and
// 0x5 is 0), or r followed by such a number (r1x is r1).
bool parse_register(const char *text, int &reg, AssemblyError &error);

// The address of the label named `text`.
bool parse_label(const char *text, const LabelTable &labels, std::int16_t &address,
                 AssemblyError &error);

// A 16-bit value: an integer (decimal, 0x hexadecimal or 0 octal, cut to 16
// bits) or a label's address. No range check.
bool parse_value(const char *text, const LabelTable &labels, std::int16_t &value,
                 AssemblyError &error);

// The 7-bit field of a signed offset, -64 to 63, given as for parse_value.
bool parse_offset(const char *text, const LabelTable &labels, int &field, AssemblyError &error);

#endif
