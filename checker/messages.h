// What the checker says on standard output: one first line a script can
// read, then a line for each further difference (at most
// FURTHER_LINE_LIMIT) and a count of the rest.
//
//   same: 14 cycles
//   differs: 3 of 14 cycles; first at cycle 7 (time 150): EX model 0004 1 2 3, hardware 0004 1 2 0
//   cycle 9 (time 190): IF model 0006 add, hardware X
//
// A note in parentheses after the count says what could not be checked: the
// halt, without a state column; the cycles after the model's limit.
#ifndef CHECKER_MESSAGES_H
#define CHECKER_MESSAGES_H

#include "checker/comparison.h"
#include "common/listing_reader.h"

#include <cstdio>
#include <string>

constexpr int FURTHER_LINE_LIMIT = 20;

struct CheckContext {
    const ModelCycles *model;
    const HardwareCycles *hardware;
    const CheckResult *result;
    AlignMode mode;
    bool halt_checked; // the table has a state column
    // The source lines of the machine code: with it, every pc a message
    // shows is followed by its line, "0004 (line 14)".
    const Listing *listing = nullptr;
};

// A stage as the model expects it and as the hardware shows it: the pc in
// four hex digits, then "halt", the mnemonic (IF) or the three register
// numbers (ID, EX); "empty" for 0, "X" for an unknown value.
//
// The model's stage as the diagram shows it; what else it allows there
// ("halt" behind the halt word, the flushed word in a flushing row), or
// nothing; and the two joined: "empty or 0003 addi". With `listing`, the
// pc is followed by its source line.
std::string shown_text(const StageExpectation &e, StageKind kind, const Listing *listing = nullptr);
std::string alternative_text(const StageExpectation &e, StageKind kind,
                             const Listing *listing = nullptr);
std::string stage_expectation_text(const StageExpectation &e, StageKind kind,
                                   const Listing *listing = nullptr);
std::string reading_text(const StageReading &reading, StageKind kind,
                         const Listing *listing = nullptr);

// What differs in model cycle `i`: its stages and its halt, "; " between.
std::string difference_text(const CheckContext &check, int i);

// "cycle K (time T)", or "cycle K (no row)".
std::string cycle_name(const CheckContext &check, int i);

// The first line without its line feed.
std::string verdict_line(const CheckContext &check);

// The whole of standard output.
void write_verdict(std::FILE *out, const CheckContext &check);

#endif
