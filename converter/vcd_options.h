// What a value change dump needs besides the grid to be read as a table:
// which variable plays which role, and the names of the control states.
//
//   --signal ROLE=NAME     the variable NAME (its dotted name, scopes first)
//                          plays ROLE: pc, IF, ID, EX, state, ncycles, clk, reset
//   --states NAME=VALUE,…  the state whose value is VALUE (binary) is NAME
//
// Both may be given several times; --signal also takes a list, as --states
// does (`--signal IF=tb.cpu.f,ID=tb.cpu.d`).
#ifndef CONVERTER_VCD_OPTIONS_H
#define CONVERTER_VCD_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

// The roles, in the order of the table's columns; clk and reset, the
// table's inputs, last.
enum VcdRole { ROLE_PC, ROLE_IF, ROLE_ID, ROLE_EX, ROLE_STATE, ROLE_NCYCLES, ROLE_CLK, ROLE_RESET };
constexpr int ROLE_COUNT = 8;
constexpr int OUTPUT_ROLE_COUNT = 6; // the roles shown as columns
extern const char *const role_names[ROLE_COUNT];

struct VcdStateName {
    std::string name;
    std::uint64_t value;
};

struct VcdOptions {
    double start = 0, period = 0;
    std::string signal[ROLE_COUNT];   // chosen by --signal, or empty
    std::vector<VcdStateName> states; // the example design's encoding unless --states
};

// The example design's states: 000001 RESET, 000010 RUN, 000100 HALT.
VcdOptions default_vcd_options(double start, double period);

// Adds the --signal values `texts[0..count)` (as the command line keeps
// them: more than OPTION_VALUES_KEPT is refused) and, when not null, the
// --states value to `options`. Returns what is wrong ("--signal takes
// ROLE=NAME, ...") or nothing.
std::string read_vcd_options(const char *const *texts, int count, const char *states,
                             VcdOptions &options);

// The --help lines of the two options, for every program that reads dumps.
#define VCD_OPTIONS_HELP                                                                           \
    "  --signal ROLE=NAME\n"                                                                       \
    "              in a value change dump, the variable NAME (dotted) plays ROLE:\n"               \
    "              pc, IF, ID, EX, state, ncycles, clk or reset (default: the\n"                   \
    "              shallowest variable whose last name is ROLE)\n"                                 \
    "  --states NAME=VALUE,...\n"                                                                  \
    "              in a dump, the state VALUE (binary) is named NAME (default:\n"                  \
    "              RESET=000001,RUN=000010,HALT=000100)\n"

#endif
