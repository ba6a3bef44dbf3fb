// The pieces of the simulators' JSON output: strings (common's), booleans and the
// machine's words as unsigned numbers, as the report's hexadecimal cells
// show them.
#ifndef SIMULATOR_JSON_H
#define SIMULATOR_JSON_H

#include "common/isa.h"
#include "common/json_string.h" // strings, valid whatever bytes they hold
#include "simulator/machine.h"

#include <cstdio>

const char *json_bool(bool value);

// A word as the report's hex cells show it: the 32 bits unsigned.
unsigned long json_number(Word word);

// The array of words[first] .. words[end - 1]: "[1, 2, 3]".
void write_json_numbers(std::FILE *out, const Word *words, int first, int end);

// The registers r1..r7 and the loaded words of `machine`, two members at
// four spaces: "    \"registers\": [...],\n    \"memory\": [...]".
void write_json_machine(std::FILE *out, const Machine &machine);

#endif
