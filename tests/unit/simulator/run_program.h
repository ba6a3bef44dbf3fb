// Running machine-code programs in-process, the way the programs run them.
#ifndef TESTS_SIMULATOR_RUN_PROGRAM_H
#define TESTS_SIMULATOR_RUN_PROGRAM_H

#include "assembler/assemble.h"
#include "common/isa.h"
#include "common/listing_reader.h"
#include "simulator/simulation.h"

#include <cstdio>
#include <string>
#include <vector>

// addi ra, rb, imm: the instruction most programs of the tests are made of.
inline Word addi(int ra, int rb, int imm) { return encode_rri(OP_ADDI, ra, rb, imm); }

struct Outcome {
    std::string report;   // the HTML report
    std::string messages; // what went to standard error
};

// `source`, assembled in-process as prog.asm, with its listing.
AssemblyResult assembled_with_listing(const std::string &source);

// The machine-code file of `words`, one word a line, four digits where they fit.
std::string hex_text(const std::vector<Word> &words);

// Writes the report for a machine-code file holding `text`; simulated()
// holds the run until the next.
Outcome run_text(const std::string &text);
Outcome run_words(const std::vector<Word> &words);

// The simulation behind the last run_text or run_words.
const Simulation &simulated();

// After run_words, its words as the listing of a source of one .fill line
// each, against which the explanation checks its advice; null after
// run_text.
const Listing *simulated_listing();

// Assembles `source` in-process and runs its machine code as run_words
// does, its listing then simulated_listing().
Outcome run_source(const std::string &source);

// Assembles `source` in-process into `listing`; false when it does not
// assemble.
bool listing_of(const std::string &source, Listing &listing);

// What `writer` (the explanation, the summary) writes of the last run, for
// the machine-code file `hex_name`.
std::string written_by(void (*writer)(std::FILE *, const char *, const Simulation &),
                       const char *hex_name);

// The explanation section and the summary of the last run for the
// machine-code file `hex_name`, from one analysis of it, as the programs
// write them (without a listing, the advice checked on simulated_listing()).
std::string explanation_written(const char *hex_name);
std::string summary_written(const char *hex_name);

// Loads `text` as the machine-code file into `machine`; returns
// load_hex_file's answer.
bool load_text(const std::string &text, Machine &machine);

// How often `needle` occurs in `haystack`.
int count_of(const std::string &haystack, const std::string &needle);

// A program of `length` random instructions (registers, small immediates,
// every opcode) ending in the halt word and two data words; the same for
// the same seed. Some loop, jump astray or never halt.
std::vector<Word> random_program(unsigned seed, int length);

// The pipeline part of a report, from its heading to the end of its table.
std::string pipeline_part(const std::string &report);

#endif
