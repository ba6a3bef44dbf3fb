// What can go wrong while assembling, and the one place its text is written.
//
// Every step that can fail fills an AssemblyError and returns false; the error
// travels back up to the run (assemble.h), which gives its message once; the
// program writes it on standard error and ends with status 1. Nothing else is
// ever written after a message.
#ifndef ASSEMBLER_MESSAGES_H
#define ASSEMBLER_MESSAGES_H

#include <string>

enum ErrorKind {
    ERROR_NONE,
    ERROR_USAGE,            // text: the program's name
    ERROR_OPEN,             // text: the file name
    ERROR_WRITE,            // text: the machine-code file's name
    ERROR_NOT_REGISTER,     // text: the operand
    ERROR_REGISTER_RANGE,   // text: the operand, number: its value
    ERROR_OFFSET_RANGE,     // number: the offset or bne displacement
    ERROR_UNDEFINED_LABEL,  // text: the operand
    ERROR_TOO_FEW_ARGS,     // number: the address, text: the mnemonic, detail: its class
    ERROR_DUPLICATE_LABEL,  // text: the label
    ERROR_TOO_MANY_LABELS,  // text: the label
    ERROR_LABEL_TOO_LONG,   // text: the label, number: the longest length allowed
    ERROR_SPACE_NOT_NUMBER, // .space with an operand that is not an integer
    ERROR_SPACE_RANGE,      // number: the .space count
    ERROR_UNRECOGNIZED,     // text: the mnemonic, number: the word address
    ERROR_LINE_TOO_LONG,    // text: the file's name and the line_too_long_text
    ERROR_STDOUT_IS_INPUT,  // text: the input file that standard output is
    ERROR_NO_TEMPORARY,     // text: the output writer's refusal
};

struct AssemblyError {
    ErrorKind kind = ERROR_NONE;
    const char *text = nullptr;   // points into the line being assembled, or at a name
    const char *detail = nullptr; // the operand class of a too-few-operands error
    int number = 0;               // 16-bit quantities are printed with %hd, as the machine has them
    // Where the error is, for a reader at a terminal: the word at fault (in
    // the line, while it is being assembled), then its line and place in it.
    const char *word = nullptr;
    long line = 0;   // from 1; 0 for an error of the command line or the files
    long column = 0; // of the word, from 0; -1 when there is none
    long width = 0;
};

// Fills `error` and returns false, so a failing step ends with `return fail(...)`.
bool fail(AssemblyError &error, ErrorKind kind, const char *text = nullptr, int number = 0,
          const char *detail = nullptr);

// The same for an error whose message does not show the word at fault.
bool fail_at(AssemblyError &error, const char *word, ErrorKind kind, int number = 0);

// The message of `error`: one line, without its line feed.
std::string error_message(const AssemblyError &error);

#endif
