#include "hints.h"

#include "mnemonics.h"
#include "numbers.h"
#include "operands.h"
#include "shown_text.h"

#include <cstring>
#include <vector>

namespace {

std::string quoted(const char *text) { return std::string("'") + text + "'"; }

bool begins_comment(const char *word) { return word != nullptr && word[0] == '#'; }
bool begins_semicolon(const char *word) { return word != nullptr && word[0] == ';'; }

// The first operand that begins with '#' or ';' (0 to 2), or -1: the start of
// a comment whose words were read as operands.
int comment_operand(const Statement &statement) {
    const char *operands[] = {statement.operand1, statement.operand2, statement.operand3};
    for (int i = 0; i < 3; ++i) {
        if (begins_comment(operands[i]) || begins_semicolon(operands[i])) return i;
    }
    return -1;
}

int operand_count(const Statement &statement) {
    return (statement.operand1 != nullptr) + (statement.operand2 != nullptr) +
           (statement.operand3 != nullptr);
}

std::string semicolon_hint() { return "';' does not start a comment: comments begin with '#'"; }

// A comment after too few operands: its words stand in for the missing ones.
std::string comment_as_operands(const Statement &statement, int given) {
    const char *opcode = statement.opcode;
    int needed = operands_needed(find_mnemonic(opcode));
    const char *start = given == 0   ? statement.operand1
                        : given == 1 ? statement.operand2
                                     : statement.operand3;
    if (begins_semicolon(start)) return semicolon_hint();
    return std::string(opcode) + " takes " + std::to_string(needed) +
           " operands and the line gives " + std::to_string(given) +
           " before the '#': the comment's words were read as the rest";
}

std::string lower_case(const char *text) {
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string unknown_mnemonic(const Statement &statement) {
    const char *opcode = statement.opcode;
    if (begins_comment(opcode) && statement.label != nullptr)
        return "after a label alone on its line, '#' is read as the mnemonic: put the comment on "
               "a line of its own";
    if (begins_semicolon(opcode)) return semicolon_hint();
    std::string lower = lower_case(opcode);
    if (lower != opcode && find_mnemonic(lower.c_str()) != MNEMONIC_UNKNOWN)
        return "mnemonics are lower case: " + lower;
    if (std::strchr(opcode, ':') != nullptr)
        return "a label's ':' is followed by a blank or a tab before the mnemonic";
    for (int m = 0; m < MNEMONIC_COUNT; ++m) {
        if (edit_distance(lower.c_str(), mnemonic_name(m)) == 1)
            return "did you mean " + std::string(mnemonic_name(m)) + "?";
    }
    return "";
}

std::string not_a_register(const char *word) {
    if (word[0] == 'R' && is_decimal_digit(word[1]))
        return "registers are written in lower case: r" + shown_text(word + 1);
    return "a register is r0 to r7, or a number 0 to 7";
}

// The defined label nearest to `name`, if one is near enough to be a slip of
// the keyboard: at most one edit in three characters, and at least one.
std::string nearest_label(const char *name, const LabelTable &labels) {
    int length = static_cast<int>(std::strlen(name));
    int best = length / 3 > 1 ? length / 3 : 1;
    int found = -1;
    char defined[LABEL_LENGTH_MAX + 1];
    for (int n = 0; n < labels.count; ++n) {
        label_name(labels, n, defined);
        int distance = edit_distance(name, defined);
        if (distance <= best && (found < 0 || distance < best)) {
            best = distance;
            found = n;
        }
    }
    if (found < 0) return "";
    label_name(labels, found, defined);
    return "did you mean " + quoted(defined) + " (line " +
           std::to_string(label_line(labels, found)) + ")?";
}

std::string offset_range(const Statement &statement, const char *word, int number) {
    if (find_mnemonic(statement.opcode) == OP_BNE)
        return "a bne target lies within -64..63 words of the word after the bne; this one is " +
               std::to_string(static_cast<short>(number)) + " away";
    std::string hint = "an offset lies in -64..63";
    if (word != nullptr && !is_integer(word))
        hint += "; a label used as an offset stands for its address, " +
                std::to_string(static_cast<short>(number));
    return hint;
}

} // namespace

int edit_distance(const char *a, const char *b) {
    std::size_t n = std::strlen(b);
    std::vector<int> row(n + 1);
    for (std::size_t j = 0; j <= n; ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; *a != '\0'; ++a, ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= n; ++j) {
            int substituted = diagonal + (*a == b[j - 1] ? 0 : 1);
            diagonal = row[j];
            int shortest = row[j] < row[j - 1] ? row[j] : row[j - 1];
            row[j] = substituted < shortest + 1 ? substituted : shortest + 1;
        }
    }
    return row[n];
}

std::string hint_for(const AssemblyError &error, const Statement &statement, const char *word,
                     const LabelTable &labels) {
    int comment = comment_operand(statement);
    if (word == nullptr && error.kind != ERROR_TOO_FEW_ARGS) return "";
    switch (error.kind) {
    case ERROR_TOO_FEW_ARGS:
        if (comment >= 0) return comment_as_operands(statement, comment);
        return std::string(statement.opcode) + " takes " +
               std::to_string(operands_needed(find_mnemonic(statement.opcode))) +
               " operands, separated by commas or blanks, and the line gives " +
               std::to_string(operand_count(statement));
    case ERROR_NOT_REGISTER:
    case ERROR_UNDEFINED_LABEL:
        if (begins_comment(word) || begins_semicolon(word))
            return comment_as_operands(statement, comment);
        if (error.kind == ERROR_NOT_REGISTER) return not_a_register(word);
        return nearest_label(word, labels);
    case ERROR_REGISTER_RANGE: return "the registers are r0 to r7";
    case ERROR_OFFSET_RANGE: return offset_range(statement, word, error.number);
    case ERROR_DUPLICATE_LABEL: {
        int first = label_line(labels, word);
        return first > 0 ? quoted(word) + " is first defined on line " + std::to_string(first) : "";
    }
    case ERROR_UNRECOGNIZED: return unknown_mnemonic(statement);
    default: return "";
    }
}
