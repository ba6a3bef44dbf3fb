// The answer: what a right submission leaves behind, one expectation a line.
//
//   r3 = 15                  a register after the reference run (r1..r7)
//   mem[result] = 0x8f       a memory word: by label (the student's own
//   mem[result+1] = -1       label table), a label and an offset, or an address
//   mem[19] = 143
//   halts                    the reference run reaches the halt word
//   cycles <= 40             the pipeline's rows (also <, =, >=, >)
//   no-red-cells             the pipeline's ok column has no red cell
//   assembles                the source assembles
//   pipeline-agrees          no red cell and the same final state as the reference
//   hardware-matches         the hardware table agrees with the pipeline model
//
// Each line may end in its points, "(2 points)" or "(1 point)"; the default
// is one. The last three are worth nothing unless the file names them (they
// are reported in any case). '#' begins a comment; blank lines are ignored.
// Values are decimal or 0x hexadecimal, from -32768 to 65535: a word's 16
// bits, so -1 and 0xffff are the same word.
#ifndef GRADER_EXPECTATIONS_H
#define GRADER_EXPECTATIONS_H

#include <string>
#include <vector>

enum ExpectationKind {
    EXPECT_REGISTER,
    EXPECT_MEMORY,
    EXPECT_HALTS,
    EXPECT_CYCLES,
    EXPECT_NO_RED_CELLS,
    EXPECT_ASSEMBLES,
    EXPECT_PIPELINE_AGREES,
    EXPECT_HARDWARE_MATCHES,
};

enum Comparison { COMPARE_LE, COMPARE_LT, COMPARE_EQ, COMPARE_GE, COMPARE_GT };

struct Expected {
    ExpectationKind kind;
    std::string text;   // as the outputs name it: "r3 = 15", "mem[result] = 0x8f"
    int reg = 0;        // EXPECT_REGISTER
    std::string label;  // EXPECT_MEMORY by label; empty: by address
    int address = 0;    // EXPECT_MEMORY: the address, or the offset from the label
    unsigned value = 0; // the expected word (0..65535), or the cycles bound
    Comparison comparison = COMPARE_EQ;
    double points = 1;
    int build = -1;     // EXPECT_CYCLES: of every build (-1), or of the one with forwarding 1 or 0
    std::string origin; // where it was set: "answer.txt:3", or the solution's name
};

// Reads an expectations file. False, with "NAME:LINE: what is wrong" in
// `trouble`, on the first line it cannot read.
bool read_expectations(const char *name, std::vector<Expected> &expectations, std::string &trouble);

// Reads one line (without its line end); false, with what is wrong in
// `trouble`, when it is no expectation. A blank or comment line gives none.
bool parse_expectation(const std::string &line, std::vector<Expected> &out, std::string &trouble);

// Adds the expectations a solution sets to those of an expectations file: one
// both set counts once, with the file's points. False, naming both lines,
// when the two set one expectation to different values.
bool merge_answers(std::vector<Expected> &expectations, const std::vector<Expected> &solution,
                   std::string &trouble);

// Whether `found` stands in `comparison` to `bound`: COMPARE_LT, found < bound.
bool comparison_holds(Comparison comparison, unsigned found, unsigned bound);

// A word as the outputs write a value: decimal, and hexadecimal beside it.
std::string word_text(unsigned long word);

#endif
