#include "assembler/statement.h"

#include <cstring>

namespace {

// Character classes: what ends the first two tokens, what ends an operand,
// and the terminator that ends the line (never skipped as a delimiter).
constexpr unsigned char WORD_END = 1;
constexpr unsigned char OPERAND_END = 2;
constexpr unsigned char LINE_END = 4;

struct Delimiters {
    unsigned char of[256] = {};
    constexpr Delimiters() {
        of[static_cast<unsigned char>(' ')] = WORD_END | OPERAND_END;
        of[static_cast<unsigned char>('\t')] = WORD_END | OPERAND_END;
        of[static_cast<unsigned char>('\n')] = WORD_END | OPERAND_END;
        of[static_cast<unsigned char>(',')] = OPERAND_END;
        of[0] = LINE_END;
    }
};
constexpr Delimiters delimiters;

// Every delimiter and the terminator lie at or below ',': one comparison
// passes over the characters of a token.
constexpr unsigned char HIGHEST_DELIMITER = ',';

bool ends(char c, unsigned char kind) {
    unsigned char u = static_cast<unsigned char>(c);
    return u <= HIGHEST_DELIMITER && (delimiters.of[u] & kind) != 0;
}

// The next token from `cursor` on, as strtok cuts it: the delimiters before it
// are skipped and the one after it becomes the terminator. Null at the end.
// `last`, when given, receives the token's last character.
char *next_token(char *&cursor, unsigned char kind, char **last = nullptr) {
    char *start = cursor;
    while (ends(*start, kind))
        ++start;
    if (*start == '\0') {
        cursor = start;
        return nullptr;
    }
    char *stop = start + 1;
    while (!ends(*stop, kind | LINE_END))
        ++stop;
    if (last != nullptr) *last = stop - 1;
    if (*stop != '\0') *stop++ = '\0';
    cursor = stop;
    return start;
}

} // namespace

bool split_statement(char *line, Statement &statement) {
    return split_statement(line, std::strlen(line), statement);
}

bool split_statement(char *line, std::size_t length, Statement &statement) {
    statement.line = line;
    statement.line_end = line + length;
    char *cursor = line;
    char *last = nullptr;
    char *first = next_token(cursor, WORD_END, &last);
    if (first == nullptr || first[0] == '#') return false;
    if (*last == ':') {
        *last = '\0';
        statement.label = first;
        statement.opcode = next_token(cursor, WORD_END);
    } else {
        statement.label = nullptr;
        statement.opcode = first;
    }
    statement.operand1 = next_token(cursor, OPERAND_END);
    statement.operand2 = next_token(cursor, OPERAND_END);
    statement.operand3 = next_token(cursor, OPERAND_END);
    return true;
}

bool read_statement(LineReader &reader, Statement &statement) {
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        ++statement.line_number;
        if (split_statement(line, length, statement)) return true;
    }
    return false;
}

bool locate(AssemblyError &error, const Statement &statement) {
    error.line = statement.line_number;
    error.column = -1;
    const char *word = error.word;
    if (word != nullptr && statement.line != nullptr && word >= statement.line &&
        word <= statement.line_end) {
        error.column = word - statement.line;
        error.width = static_cast<long>(std::strlen(word));
    }
    return false;
}
