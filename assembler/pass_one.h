// Pass one: labels and addresses.
//
// Reads every statement once, checks that each mnemonic has the operands its
// class needs, defines each label at the address of its statement, and moves
// the address on by the words the statement will take. Writes nothing.
#ifndef ASSEMBLER_PASS_ONE_H
#define ASSEMBLER_PASS_ONE_H

#include "assembler/label_table.h"
#include "assembler/messages.h"
#include "assembler/statement.h"
#include "common/line_reader.h"

#include <cstdint>

bool pass_one(LineReader &source, LabelTable &labels, AssemblyError &error);

// The words `statement` (of `mnemonic`) takes: movi two, .space its count
// (which may move the address back), a line holding only a label none,
// everything else one. Fails only for a .space whose count is no integer.
bool statement_size(const Statement &statement, int mnemonic, std::int16_t &size,
                    AssemblyError &error);

#endif
