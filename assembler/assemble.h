// One run of the assembler, in-process: a source in, the machine code, the
// listing and what the assembler says out, as values. The command line
// (driver.h), the grader and the tests all call it; it keeps nothing between
// runs, and writes nothing but, when given them, the machine-code and listing
// streams.
#ifndef ASSEMBLER_ASSEMBLE_H
#define ASSEMBLER_ASSEMBLE_H

#include "common/isa.h"

#include <cstdio>
#include <string>
#include <vector>

struct AssemblyOptions {
    // The source, read from its start: twice, and again for the listing and
    // the location lines, so it must be seekable. Left open.
    std::FILE *source = nullptr;
    std::string source_name; // as messages name it
    bool where = false;      // under an error where it is (where.h); the warnings (warnings.h)
    bool listing = false;    // make the listing (listing.h)
    // With a stream, the words are written on it as they are made (the
    // machine-code file of a large program is never held whole), and a write
    // that fails is the run's error, naming it `machine_code_name`; the
    // result then keeps them only for the listing. Left open, flushed.
    std::FILE *machine_code = nullptr;
    std::string machine_code_name{};
    // With `listing` and a stream, the listing is written on it as it is
    // made (never held whole), rather than kept; its write errors are the
    // stream's, for the caller to check. Left open, not flushed.
    std::FILE *listing_stream = nullptr;
};

struct AssemblyResult {
    bool assembled = false;
    // The machine code; after an error, the words made before it. Empty when
    // they went to `machine_code`.
    std::vector<Word> words;
    // With `listing` and no stream for it: the listing, up to the failing
    // line after an error (empty when the error is of no line).
    std::string listing;
    // The first error: its message line (without the line feed) and its
    // source line, from 1 (0 for an error of the file, not of a line). Both
    // empty and 0 when assembled.
    std::string error;
    long error_line = 0;
    // With `where`: the location lines beneath the error; or, when
    // assembled, the warnings and their count.
    std::string where;
    std::string warnings;
    int warning_count = 0;
};

AssemblyResult assemble(const AssemblyOptions &options);

// What the assembler says on standard error after the run: the error and
// where it is, or the warnings; "" for a quiet success.
std::string assembler_messages(const AssemblyResult &result);

#endif
