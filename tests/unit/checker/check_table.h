// Checking a table text against a program's model run, in-process.
#ifndef TESTS_CHECKER_CHECK_TABLE_H
#define TESTS_CHECKER_CHECK_TABLE_H

#include "checker/check_run.h"
#include "common/isa.h"
#include "simulator/simulation.h"

#include <string>
#include <vector>

// Runs the machine-code words on the model and keeps the run (until the next call).
const PipelineRun &run_model(const std::vector<Word> &words, bool forwarding = false);

struct Checked {
    TableTrouble trouble;
    std::string verdict; // the first line
    std::string further; // the lines after it
    const CheckRun *run;
};

// Checks `table` against the last run_model; `align` "" for the default.
Checked check_text(const std::string &table, const std::string &align = "");

#endif
