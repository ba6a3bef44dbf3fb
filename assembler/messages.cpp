/*
 * Records a failure as a kind plus the few values its message needs, and turns that record into
 * text only when asked. A failing step calls fail or fail_at, which fill the caller's
 * AssemblyError and return false to be passed straight up; error_message later picks the wording
 * by kind. The record keeps bare pointers, so the strings behind them must still be alive and
 * unchanged when the message is built.
 */
#include "assembler/messages.h"

#include "common/append_format.h"
#include "common/shown_text.h"

#include <string>

bool fail(AssemblyError &error, ErrorKind kind, const char *text, int number, const char *detail) {
    error.kind = kind;
    error.text = text;
    error.number = number;
    error.detail = detail;
    // The text shown is also taken as the word at fault; line, column and width are left as they
    // were.
    error.word = text;
    return false;
}

bool fail_at(AssemblyError &error, const char *word, ErrorKind kind, int number) {
    fail(error, kind, nullptr, number);
    // Must follow the call to fail, which has just set word to its null text.
    error.word = word;
    return false;
}

std::string error_message(const AssemblyError &error) {
    std::string message;
    std::string shown = shown_text(error.text != nullptr ? error.text : "");
    // Points into shown, so shown has to stay a named local until the message is built.
    const char *text = shown.c_str();
    // Keeps the low 16 bits as a signed value: 40000 prints as -25536.
    short number16 = static_cast<short>(error.number);
    switch (error.kind) {
    case ERROR_NONE: break;
    case ERROR_USAGE:
        append_format(message, "error: usage: %s <assembly-code-file> <machine-code-file> ", text);
        break;
    case ERROR_OPEN: append_format(message, "error in opening %s", text); break;
    case ERROR_WRITE: append_format(message, "error: cannot write %s", text); break;
    case ERROR_NOT_REGISTER:
        append_format(message, "error: [%s] must be a register value", text);
        break;
    case ERROR_REGISTER_RANGE:
        append_format(message, "error: register value [%s/%hd] out of range", text, number16);
        break;
    case ERROR_OFFSET_RANGE:
        append_format(message, "error: offset %hd out of range", number16);
        break;
    case ERROR_UNDEFINED_LABEL: append_format(message, "error: undefined label [%s]", text); break;
    // detail goes to %s unchecked, so whoever reports this kind must supply it.
    case ERROR_TOO_FEW_ARGS:
        append_format(message, "error at address %hd: too few args (%s is a %s instruction)",
                      number16, text, error.detail);
        break;
    case ERROR_DUPLICATE_LABEL: append_format(message, "error: duplicate label %s ", text); break;
    case ERROR_TOO_MANY_LABELS:
        append_format(message, "error: too many labels (label=%s)", text);
        break;
    case ERROR_LABEL_TOO_LONG:
        // Prints the full number, not the 16-bit one, since this is a length limit.
        append_format(message, "error: label [%s] too long (max: %d chars)", text, error.number);
        break;
    case ERROR_SPACE_NOT_NUMBER:
        append_format(message, "error: .space needs integer argument");
        break;
    case ERROR_SPACE_RANGE:
        append_format(message, "error: argument %hd out of range for .space", number16);
        break;
    case ERROR_UNRECOGNIZED:
        append_format(message, "error: unrecognized opcode [%s] at address %d", text, number16);
        break;
    case ERROR_LINE_TOO_LONG: append_format(message, "error: %s", text); break;
    case ERROR_NO_TEMPORARY: append_format(message, "error: %s", text); break;
    case ERROR_STDOUT_IS_INPUT:
        append_format(message, "error: standard output is the input file %s", text);
        break;
    }
    return message;
}
