// Running machine-code programs in-process, the way the programs run them.
#ifndef TESTS_SIMULATOR_RUN_PROGRAM_H
#define TESTS_SIMULATOR_RUN_PROGRAM_H

#include "isa.h"
#include "simulation.h"

#include <string>
#include <vector>

// addi ra, rb, imm: the instruction most programs of the tests are made of.
inline Word addi(int ra, int rb, int imm) { return encode_rri(OP_ADDI, ra, rb, imm); }

struct Outcome {
    std::string report;   // the HTML report
    std::string messages; // what went to standard error
};

// The machine-code file of `words`, one word a line, four digits where they fit.
std::string hex_text(const std::vector<Word> &words);

// Writes the report for a machine-code file holding `text`. Memory, the
// registers and the trace are left as the run ends them.
Outcome run_text(const std::string &text);
Outcome run_words(const std::vector<Word> &words);

// The simulation behind the last run_text or run_words.
const Simulation &simulated();

// Loads `text` as the machine-code file; returns load_hex_file's answer.
bool load_text(const std::string &text);

// How often `needle` occurs in `haystack`.
int count_of(const std::string &haystack, const std::string &needle);

// The pipeline part of a report, from its heading to the end of its table.
std::string pipeline_part(const std::string &report);

#endif
