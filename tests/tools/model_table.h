// Table files written from the pipeline model's own records: the table a
// correct hardware design would give for a program, to check the checker
// with and to make the examples from.
//
// Cycle k stands at time 30 + 20k (the default grid: 50, 70, ...), after
// one RESET row at 30; a line between grid points holds undriven values
// (XXXX) the sampling must pass over. In ID and EX, bits 2-0 carry the
// opcode 7, which no check may read.
#ifndef TESTS_CHECKER_MODEL_TABLE_H
#define TESTS_CHECKER_MODEL_TABLE_H

#include "simulator/pipeline.h"

#include <string>
#include <vector>

struct TableForm {
    bool memory_wait = true;    // hardware that waits a cycle for memory (align by cycles)
    bool flushed_words = false; // IF and ID still show the flushed words in a squashing row
    bool with_state = true;     // a state column: RESET, RUN, HALT
    bool with_ncycles = true;
};

struct TableRow {
    std::string time;
    std::string stages[3]; // IF, ID, EX fields, prefix included
    std::string state;     // the name; the field adds the prefix
    std::string count;     // ncycles, hexadecimal
};

// The rows of the hardware cycles, the HALT row last when the run halts.
std::vector<TableRow> rows_from_model(const PipelineRun &run, const TableForm &form);

// The whole table file of `rows`, the RESET row and the lines between grid
// points added.
std::string table_text(const std::vector<TableRow> &rows, const TableForm &form);

// A stage field holding `value`.
std::string stage_field(unsigned value);

#endif
