#include "assembler/pass_two.h"

#include "assembler/mnemonics.h"
#include "assembler/numbers.h"
#include "assembler/operands.h"
#include "assembler/statement.h"
#include "common/isa.h"

#include <cstdint>

namespace {

// What encoding one statement needs besides the statement itself.
struct Encoder {
    const LabelTable &labels;
    const WordSink &sink;
    AssemblyError &error;
    std::int16_t address; // of the next word, for bne and messages
    long line;            // of the statement being encoded
};

void emit(Encoder &encoder, Word word) {
    const WordSink &sink = encoder.sink;
    if (sink.writer != nullptr) put_word(*sink.writer, word);
    if (sink.kept != nullptr) sink.kept->push_back(word);
    if (sink.listing != nullptr) sink.listing->line_words.push_back(word);
    encoder.address = to_int16(encoder.address + 1);
}

bool reg(Encoder &encoder, const char *text, int &number) {
    return parse_register(text, number, encoder.error);
}
bool value(Encoder &encoder, const char *text, std::int16_t &number) {
    return parse_value(text, encoder.labels, number, encoder.error);
}

// add, nand: three registers.
bool encode_three_registers(Encoder &encoder, int op, const Statement &statement) {
    int ra = 0, rb = 0, rc = 0;
    if (!reg(encoder, statement.operand1, ra) || !reg(encoder, statement.operand2, rb) ||
        !reg(encoder, statement.operand3, rc))
        return false;
    emit(encoder, encode_rrr(op, ra, rb, rc));
    return true;
}

// addi, sw, lw: two registers and an offset.
bool encode_with_offset(Encoder &encoder, int op, const Statement &statement) {
    int ra = 0, rb = 0, offset = 0;
    if (!reg(encoder, statement.operand1, ra) || !reg(encoder, statement.operand2, rb) ||
        !parse_offset(statement.operand3, encoder.labels, offset, encoder.error))
        return false;
    emit(encoder, encode_rri(op, ra, rb, offset));
    return true;
}

// bne: the displacement to the target comes first, written as a number or as
// the target's label (then counted from the word after the bne), and must fit
// in imm7 before the registers are read.
bool encode_bne(Encoder &encoder, const Statement &statement) {
    std::int16_t displacement = 0;
    if (is_integer(statement.operand3)) {
        displacement = to_int16(scan_integer(statement.operand3));
    } else {
        std::int16_t target = 0;
        if (!parse_label(statement.operand3, encoder.labels, target, encoder.error)) return false;
        displacement = to_int16(target - encoder.address - 1);
    }
    if (displacement < IMM7_MIN || displacement > IMM7_MAX)
        return fail_at(encoder.error, statement.operand3, ERROR_OFFSET_RANGE, displacement);
    int ra = 0, rb = 0;
    if (!reg(encoder, statement.operand1, ra) || !reg(encoder, statement.operand2, rb))
        return false;
    emit(encoder, encode_rri(OP_BNE, ra, rb, displacement));
    return true;
}

// lui, lli, movi: a register and a 16-bit constant, split into its upper ten
// bits (lui) and its lower six (lli, an addi of the register to itself).
bool encode_constant(Encoder &encoder, int mnemonic, const Statement &statement) {
    int ra = 0;
    std::int16_t constant = 0;
    if (!reg(encoder, statement.operand1, ra) || !value(encoder, statement.operand2, constant))
        return false;
    if (mnemonic != MNEMONIC_LLI) emit(encoder, encode_lui(ra, constant));
    if (mnemonic != OP_LUI) emit(encoder, encode_rri(OP_ADDI, ra, ra, constant & 0x3F));
    return true;
}

bool encode_space(Encoder &encoder, const Statement &statement) {
    std::int16_t count = 0;
    if (!value(encoder, statement.operand1, count)) return false;
    if (count <= 0) return fail_at(encoder.error, statement.operand1, ERROR_SPACE_RANGE, count);
    for (int i = 0; i < count; ++i)
        emit(encoder, 0);
    return true;
}

// sys, exc, .fill: one word made from a value.
bool encode_from_value(Encoder &encoder, int mnemonic, const Statement &statement) {
    std::int16_t number = 0;
    if (!value(encoder, statement.operand1, number)) return false;
    if (mnemonic == MNEMONIC_SYS)
        emit(encoder, encode_sys(number));
    else if (mnemonic == MNEMONIC_EXC)
        emit(encoder, encode_exc(number));
    else
        emit(encoder, number & 0xFFFF);
    return true;
}

bool encode(Encoder &encoder, const Statement &statement) {
    int mnemonic = find_mnemonic(statement.opcode);
    switch (mnemonic_facts(mnemonic).form) {
    case FORM_RRR: return encode_three_registers(encoder, mnemonic, statement);
    case FORM_RRO: return encode_with_offset(encoder, mnemonic, statement);
    case FORM_RRD: return encode_bne(encoder, statement);
    case FORM_RV: return encode_constant(encoder, mnemonic, statement);
    case FORM_RR: {
        int ra = 0, rb = 0;
        if (!reg(encoder, statement.operand1, ra) || !reg(encoder, statement.operand2, rb))
            return false;
        emit(encoder, encode_rrr(mnemonic, ra, rb, 0));
        return true;
    }
    case FORM_N: return encode_space(encoder, statement);
    case FORM_V: return encode_from_value(encoder, mnemonic, statement);
    case FORM_NONE:
        if (mnemonic == MNEMONIC_UNKNOWN) break;
        emit(encoder, mnemonic == MNEMONIC_HALT ? HALT_WORD : encode_rrr(OP_ADD, 0, 0, 0));
        return true;
    }
    return fail(encoder.error, ERROR_UNRECOGNIZED, statement.opcode, encoder.address);
}

} // namespace

bool pass_two(LineReader &source, const LabelTable &labels, const WordSink &sink,
              AssemblyError &error) {
    Encoder encoder{labels, sink, error, 0, 0};
    Statement statement;
    std::size_t length = 0;
    // Line by line, not statement by statement: the listing has every line.
    while (char *line = read_line(source, &length)) {
        encoder.line = ++statement.line_number;
        if (sink.listing != nullptr) begin_listed_line(*sink.listing, line, length);
        // A line holding only a label takes no word.
        if (split_statement(line, length, statement) && statement.opcode != nullptr &&
            !encode(encoder, statement))
            return locate(error, statement);
        if (sink.writer != nullptr && sink.writer->failed)
            return fail(error, ERROR_WRITE, sink.writer_name);
        if (sink.listing != nullptr) list_line(*sink.listing, statement.line_number);
    }
    return true;
}
