/*
 * Turns operand texts into numbers in layers: parse_offset narrows what parse_value yields, and
 * parse_value passes any text that is not a number to parse_label. Each parser returns false on
 * failure, with the reason in the error.
 */
#include "assembler/operands.h"

#include "assembler/numbers.h"
#include "common/isa.h"

bool is_integer(const char *text) {
    bool negative = false;
    return is_decimal_digit(*skip_space_and_sign(text, negative));
}

bool parse_register(const char *text, int &reg, AssemblyError &error) {
    if (text[0] == 'r' && text[1] >= '0' && text[1] <= '7' && text[2] == '\0') {
        reg = text[1] - '0'; // the usual form, r0 to r7, at once
        return true;
    }
    std::int32_t value = 0;
    if (is_integer(text))
        value = scan_decimal(text);
    else if (text[0] == 'r' && is_decimal_digit(text[1]))
        value = scan_decimal(text + 1);
    else
        return fail(error, ERROR_NOT_REGISTER, text);
    // A minus sign gets this far only without the r: -1 fails here, r-1 already above.
    if (value < 0 || value >= REGISTER_COUNT) return fail(error, ERROR_REGISTER_RANGE, text, value);
    reg = value;
    return true;
}

bool parse_label(const char *text, const LabelTable &labels, std::int16_t &address,
                 AssemblyError &error) {
    if (!lookup_label(labels, text, address)) return fail(error, ERROR_UNDEFINED_LABEL, text);
    return true;
}

bool parse_value(const char *text, const LabelTable &labels, std::int16_t &value,
                 AssemblyError &error) {
    if (!is_integer(text)) return parse_label(text, labels, value, error);
    value = to_int16(scan_integer(text));
    return true;
}

bool parse_offset(const char *text, const LabelTable &labels, int &field, AssemblyError &error) {
    std::int16_t value = 0;
    if (!parse_value(text, labels, value, error)) return false;
    // The range is tested after the cut to 16 bits, so 65535 counts as -1 and passes.
    if (value < IMM7_MIN || value > IMM7_MAX)
        return fail_at(error, text, ERROR_OFFSET_RANGE, value);
    // Keeps the low seven bits in two's complement: -3 becomes 125.
    field = value & 0x7F;
    return true;
}
