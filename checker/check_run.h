// One check from start to end, without files: the model's run against a
// table read from where its reader stands.
#ifndef CHECKER_CHECK_RUN_H
#define CHECKER_CHECK_RUN_H

#include "checker/messages.h"

struct CheckRequest {
    bool align_given;
    AlignMode align; // when given; otherwise cycles when the table counts them
    double start, period;
};

struct CheckRun {
    ModelCycles model;
    HardwareCycles hardware;
    int rows_of[MODEL_CYCLE_LIMIT];
    CheckResult result;
    CheckContext context; // pointing into this record
};

enum TableTrouble {
    TABLE_READ,
    TABLE_WITHOUT_STAGES,  // no IF, ID or EX column
    TABLE_WITHOUT_NCYCLES, // cycles asked for, no ncycles column
    TABLE_UNORDERED,       // a row's time below an earlier row's (check.hardware.times)
    TABLE_TIME_NOT_FINITE, // a row's time not a finite number (check.hardware.times)
};

// Reads the table and compares it with `run`. `columns` receives the
// header's roles (for a message on trouble).
TableTrouble check_table(LineReader &table, const PipelineRun &run, const CheckRequest &request,
                         Columns &columns, CheckRun &check);

#endif
