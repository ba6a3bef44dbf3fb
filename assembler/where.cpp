#include "assembler/where.h"

#include "assembler/hints.h"
#include "assembler/statement.h"
#include "common/append_format.h"
#include "common/line_reader.h"
#include "common/shown_text.h"

#include <vector>

namespace {

// Line `number` of `source` as it was written, without its line end.
std::vector<char> source_line(std::FILE *source, long number) {
    LineReader reader;
    line_reader_open(reader, source);
    line_reader_rewind(reader);
    std::vector<char> text;
    std::size_t length = 0;
    for (long n = 1; char *line = read_line(reader, &length); ++n) {
        if (n < number) continue;
        if (length > 0 && line[length - 1] == '\n') --length;
        text.assign(line, line + length);
        break;
    }
    text.push_back('\0');
    return text;
}

// The first other line where `word` stands as an operand, and the first
// where it is the first word without a label: a label used or written
// without its colon.
WordElsewhere find_elsewhere(std::FILE *source, const char *word, long line) {
    WordElsewhere found;
    if (word == nullptr || word[0] == '\0') return found;
    std::string name = word;
    LineReader reader;
    line_reader_open(reader, source);
    line_reader_rewind(reader);
    Statement statement{};
    while (read_statement(reader, statement)) {
        if (statement.line_number == line) continue;
        for (const char *operand : {statement.operand1, statement.operand2, statement.operand3}) {
            if (found.as_operand == 0 && operand != nullptr && name == operand)
                found.as_operand = statement.line_number;
        }
        if (found.as_mnemonic == 0 && statement.label == nullptr && name == statement.opcode)
            found.as_mnemonic = statement.line_number;
    }
    return found;
}

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

void append_source_line(std::string &out, const char *name, long line, const char *text,
                        long column, long width) {
    std::string shown = shown_text(text);
    text = shown.c_str();
    // A word beyond the part shown is marked where the line is cut.
    long shown_length = static_cast<long>(shown.size());
    if (column > shown_length) column = shown_length;
    if (column + width > shown_length) width = shown_length - column;
    int indent = append_format(out, "%s:%ld: ", name, line);
    out += text;
    out += '\n';
    if (column < 0) return;
    out.append(static_cast<std::size_t>(indent), ' ');
    for (long i = 0; i < column && text[i] != '\0'; ++i) {
        if (text[i] == '\t')
            out += '\t';
        else if (!continues_character(text[i]))
            out += ' ';
    }
    out += '^';
    for (long i = column + 1; i < column + width && text[i] != '\0'; ++i) {
        if (!continues_character(text[i])) out += '~';
    }
    out += '\n';
}

void append_hint(std::string &out, const std::string &hint) {
    if (!hint.empty()) out += "hint: " + hint + "\n";
}

void append_where(std::string &out, std::FILE *source, const char *source_name,
                  const AssemblyError &error, const LabelTable &labels) {
    std::vector<char> line = source_line(source, error.line);
    append_source_line(out, source_name, error.line, line.data(), error.column, error.width);
    // The line read once more, to see the statement as it stands.
    std::vector<char> cut = line;
    Statement statement{};
    if (!split_statement(cut.data(), statement)) return;
    const char *word = error.column >= 0 && error.column < static_cast<long>(cut.size())
                           ? cut.data() + error.column
                           : nullptr;
    append_hint(out,
                hint_for(error, statement, word, labels, find_elsewhere(source, word, error.line)));
}
