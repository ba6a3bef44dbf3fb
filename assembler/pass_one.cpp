/*
 * Fills the label table by carrying one running 16-bit address through the source, so that an
 * operand can name a label defined further down. Each statement passes through take_statement,
 * which asks statement_size how far to move the address. The first failure ends the pass, and
 * locate adds the line to the error.
 */
#include "assembler/pass_one.h"

#include "assembler/mnemonics.h"
#include "assembler/numbers.h"
#include "assembler/operands.h"
#include "assembler/statement.h"

#include <cstdint>

namespace {

bool has_operands(const Statement &statement, int needed) {
    return (needed < 1 || statement.operand1 != nullptr) &&
           (needed < 2 || statement.operand2 != nullptr) &&
           (needed < 3 || statement.operand3 != nullptr);
}

} // namespace

bool statement_size(const Statement &statement, int mnemonic, std::int16_t &size,
                    AssemblyError &error) {
    // An unknown mnemonic takes a word here; pass two refuses it.
    int words = mnemonic == MNEMONIC_UNKNOWN ? 1 : mnemonic_facts(mnemonic).words;
    size = static_cast<std::int16_t>(words);
    if (statement.opcode == nullptr)
        size = 0;
    else if (words == COUNTED) {
        // The operand is read without a null check, so the operand count must be checked first, as
        // take_statement does.
        if (!is_integer(statement.operand1))
            return fail_at(error, statement.operand1, ERROR_SPACE_NOT_NUMBER);
        size = to_int16(scan_integer(statement.operand1));
    }
    return true;
}

namespace {

// One statement: its operand count, its label, and the address after it.
bool take_statement(const Statement &statement, LabelTable &labels, std::int16_t &address,
                    AssemblyError &error) {
    int mnemonic = statement.opcode != nullptr ? find_mnemonic(statement.opcode) : MNEMONIC_UNKNOWN;
    int needed = operands_needed(mnemonic);
    // Checked before the label is defined, so a refused statement leaves no label behind.
    if (!has_operands(statement, needed))
        return fail(error, ERROR_TOO_FEW_ARGS, statement.opcode, address,
                    operand_class_name(needed));
    if (statement.label != nullptr && !define_label(labels, statement.label, address, error,
                                                    static_cast<int>(statement.line_number)))
        return false;
    std::int16_t size = 0;
    if (!statement_size(statement, mnemonic, size, error)) return false;
    // A label keeps the address from before this step: a movi at 5 has its label at 5, and the
    // next statement starts at 7. Past 32767 the address wraps to -32768.
    address = to_int16(address + size);
    return true;
}

} // namespace

bool pass_one(LineReader &source, LabelTable &labels, AssemblyError &error) {
    std::int16_t address = 0;
    // Declared outside the loop because read_statement counts lines in it.
    Statement statement;
    while (read_statement(source, statement)) {
        if (!take_statement(statement, labels, address, error)) return locate(error, statement);
    }
    return true;
}
