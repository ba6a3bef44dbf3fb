#include "messages.h"

#include "shown_text.h"

#include <string>

bool fail(AssemblyError &error, ErrorKind kind, const char *text, int number, const char *detail) {
    error.kind = kind;
    error.text = text;
    error.number = number;
    error.detail = detail;
    error.word = text;
    return false;
}

bool fail_at(AssemblyError &error, const char *word, ErrorKind kind, int number) {
    fail(error, kind, nullptr, number);
    error.word = word;
    return false;
}

void print_error(std::FILE *stream, const AssemblyError &error) {
    std::string shown = shown_text(error.text != nullptr ? error.text : "");
    const char *text = shown.c_str();
    short number16 = static_cast<short>(error.number);
    switch (error.kind) {
    case ERROR_NONE: return;
    case ERROR_USAGE:
        std::fprintf(stream, "error: usage: %s <assembly-code-file> <machine-code-file> \n", text);
        return;
    case ERROR_OPEN: std::fprintf(stream, "error in opening %s\n", text); return;
    case ERROR_WRITE: std::fprintf(stream, "error: cannot write %s\n", text); return;
    case ERROR_NOT_REGISTER:
        std::fprintf(stream, "error: [%s] must be a register value\n", text);
        return;
    case ERROR_REGISTER_RANGE:
        std::fprintf(stream, "error: register value [%s/%hd] out of range\n", text, number16);
        return;
    case ERROR_OFFSET_RANGE:
        std::fprintf(stream, "error: offset %hd out of range\n", number16);
        return;
    case ERROR_UNDEFINED_LABEL: std::fprintf(stream, "error: undefined label [%s]\n", text); return;
    case ERROR_TOO_FEW_ARGS:
        std::fprintf(stream, "error at address %hd: too few args (%s is a %s instruction)\n",
                     number16, text, error.detail);
        return;
    case ERROR_DUPLICATE_LABEL: std::fprintf(stream, "error: duplicate label %s \n", text); return;
    case ERROR_TOO_MANY_LABELS:
        std::fprintf(stream, "error: too many labels (label=%s)\n", text);
        return;
    case ERROR_LABEL_TOO_LONG:
        std::fprintf(stream, "error: label [%s] too long (max: %d chars)\n", text, error.number);
        return;
    case ERROR_SPACE_NOT_NUMBER:
        std::fprintf(stream, "error: .space needs integer argument\n");
        return;
    case ERROR_SPACE_RANGE:
        std::fprintf(stream, "error: argument %hd out of range for .space\n", number16);
        return;
    case ERROR_UNRECOGNIZED:
        std::fprintf(stream, "error: unrecognized opcode [%s] at address %d\n", text, number16);
        return;
    case ERROR_LINE_TOO_LONG: std::fprintf(stream, "error: %s\n", text); return;
    case ERROR_NO_TEMPORARY: std::fprintf(stream, "error: %s\n", text); return;
    case ERROR_STDOUT_IS_INPUT:
        std::fprintf(stream, "error: standard output is the input file %s\n", text);
        return;
    }
}
