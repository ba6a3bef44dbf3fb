// Read-after-write hazards, one for every way an instruction uses an operand.
//
// The program of a case: the producer writes r1 at address 0, `gap`
// unrelated instructions follow, then the consumer, an instruction a taken
// branch or jump skips, the halt word (address `target`), and one data word
// (address `data`) that writes no register when fetched behind the halt.
#ifndef TESTS_SIMULATOR_HAZARD_CASES_H
#define TESTS_SIMULATOR_HAZARD_CASES_H

#include "tests/unit/simulator/run_program.h"

#include <ostream>
#include <vector>

struct Layout {
    int target, data;
};
Layout layout_for(int gap);

struct HazardCase {
    const char *use;
    const char *forwarded;            // the operand the forwarding log names
    int (*produced)(const Layout &);  // the value the producer puts in r1
    Word (*consumer)(const Layout &); // reads r1
};

constexpr int HAZARD_CASE_COUNT = 7;
extern const HazardCase hazard_cases[HAZARD_CASE_COUNT];

std::vector<Word> hazard_program(const HazardCase &c, int gap);

// Keeps the test names and failure messages readable.
inline void PrintTo(const HazardCase &c, std::ostream *os) { *os << c.use; }

#endif
