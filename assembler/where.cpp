#include "where.h"

#include "hints.h"
#include "line_reader.h"
#include "shown_text.h"
#include "statement.h"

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

void print_source_line(std::FILE *stream, const char *name, long line, const char *text,
                       long column, long width) {
    std::string shown = shown_text(text);
    text = shown.c_str();
    // A word beyond the part shown is marked where the line is cut.
    long shown_length = static_cast<long>(shown.size());
    if (column > shown_length) column = shown_length;
    if (column + width > shown_length) width = shown_length - column;
    int indent = std::fprintf(stream, "%s:%ld: ", name, line);
    std::fprintf(stream, "%s\n", text);
    if (column < 0) return;
    std::fprintf(stream, "%*s", indent, "");
    for (long i = 0; i < column && text[i] != '\0'; ++i) {
        if (text[i] == '\t')
            std::fputc('\t', stream);
        else if (!continues_character(text[i]))
            std::fputc(' ', stream);
    }
    std::fputc('^', stream);
    for (long i = column + 1; i < column + width && text[i] != '\0'; ++i) {
        if (!continues_character(text[i])) std::fputc('~', stream);
    }
    std::fputc('\n', stream);
}

void print_hint(std::FILE *stream, const std::string &hint) {
    if (!hint.empty()) std::fprintf(stream, "hint: %s\n", hint.c_str());
}

void print_where(std::FILE *stream, std::FILE *source, const char *source_name,
                 const AssemblyError &error, const LabelTable &labels) {
    std::vector<char> line = source_line(source, error.line);
    print_source_line(stream, source_name, error.line, line.data(), error.column, error.width);
    // The line read once more, to see the statement as it stands.
    std::vector<char> cut = line;
    Statement statement{};
    if (!split_statement(cut.data(), statement)) return;
    const char *word = error.column >= 0 && error.column < static_cast<long>(cut.size())
                           ? cut.data() + error.column
                           : nullptr;
    print_hint(stream,
               hint_for(error, statement, word, labels, find_elsewhere(source, word, error.line)));
}
