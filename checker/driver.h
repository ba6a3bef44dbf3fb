// tavrin-check: does the hardware's table agree with the pipeline model?
#ifndef CHECKER_DRIVER_H
#define CHECKER_DRIVER_H

#include "checker/check_run.h"
#include "checker/options.h"
#include "checker/report.h"
#include "common/listing_reader.h"
#include "simulator/simulation.h"

#include <memory>
#include <string>

// One check, in-process: the model's run of the machine code against the
// hardware's table, as the options name them. Reads the files and writes
// nothing; the command line and the grader both call it, then the writers.
struct CheckOutcome {
    CheckStatus status = CHECK_TROUBLE;
    // With CHECK_TROUBLE: the file and what is wrong with it, as the message
    // says it after the program's name ("t.tbl: no column EX").
    std::string trouble;
    // The records, on the heap so that the outcome moves without them: the
    // run, the listing (empty when none was given) and the check, whose
    // `context` is the verdict with its first difference (write_verdict,
    // verdict_line, write_check_report). Whole only when there was no trouble.
    std::unique_ptr<Simulation> sim;
    std::unique_ptr<Listing> listing;
    std::unique_ptr<CheckRun> run;
};

CheckOutcome check_program(const CheckOptions &options);

// The line the checker writes on standard error for `trouble`, without its
// line feed: "tavrin-check: t.tbl: no column EX".
std::string check_trouble_line(const std::string &trouble);

// What the page shows of the run besides the check (write_check_report).
ReportContext report_context(const CheckOptions &options, const CheckOutcome &outcome);

// The whole program; returns the exit status (0 same, 1 differs, 2 trouble)
// and never ends the process, so tests and the fuzz target run it in-process.
int check_main(int argc, char **argv);

#endif
