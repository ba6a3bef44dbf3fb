// What grading one submission found, as the child that graded it hands it
// back to the batch: the outputs (index.html, grades.csv, results.json) are
// all written from this record.
#ifndef GRADER_VERDICT_H
#define GRADER_VERDICT_H

#include <string>
#include <vector>

// One pipeline build's run.
struct BuildVerdict {
    bool forwarding = false;
    bool halted = false;
    bool agrees = false;   // no red cell and the same final state as the reference
    std::string disagrees; // why not, in words ("r3 differs: 5 where the reference has 15")
    int red_cells = 0;
    int first_red = 0; // the row of the first; 0: none
    int cycles = 0;    // the diagram's last row
    int retired = 0;
    std::vector<std::string> causes;     // the summary's causes, by kind ("hazard", ...)
    std::vector<std::string> red_causes; // those of them that stand for a red cell
    // The hardware table against this build: -1 none, 0 same, 1 differs, 2 trouble.
    int hardware = -1;
    std::string hardware_text; // the checker's verdict line or its trouble
};

struct ExpectationVerdict {
    bool met = false;
    std::string found; // the value found, or why there is none
};

enum Outcome {
    OUTCOME_GRADED,     // it ran: see the rest
    OUTCOME_NO_PROGRAM, // no machine code to run (assembly error, empty, not machine code)
    OUTCOME_STOPPED,    // the child was stopped: a bound, or a crash (`problem` says which)
};

struct Verdict {
    Outcome outcome = OUTCOME_STOPPED;
    std::string problem;     // OUTCOME_NO_PROGRAM, OUTCOME_STOPPED: in words
    bool has_source = false; // a source was assembled (not a .hex)
    bool assembled = false;
    std::string first_error; // the assembler's message
    std::string error_where; // the location lines beneath it
    std::string warnings;    // what the assembler warned of, when it assembled
    bool halts = false;      // the reference run reached the halt word
    int instructions = 0;    // the reference run's
    std::vector<BuildVerdict> builds;
    std::vector<ExpectationVerdict> expectations; // one per expectation, in order
    std::vector<std::string> files;               // the files written into NAME/
};

// What one build found, as a verdict of several builds gives it:
// "without forwarding: TEXT" or "with forwarding: TEXT" (TEXT alone for one).
std::string for_build(const std::string &text, bool forwarding, bool several);

std::string serialize(const Verdict &verdict);
// False when `text` is not a whole record.
bool deserialize(const std::string &text, Verdict &verdict);

#endif
