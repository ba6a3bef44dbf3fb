/*
 * Runs one check in order: settle the alignment from the request or the table's header, build the
 * model's cycles, collect the rows, align and compare, returning early on trouble.
 */
#include "checker/check_run.h"

TableTrouble check_table(LineReader &table, const PipelineRun &run, const CheckRequest &request,
                         Columns &columns, CheckRun &check) {
    read_table_header(table, columns);
    if (!has_stage_columns(columns)) return TABLE_WITHOUT_STAGES;
    bool counted = columns.ncycles_col >= 0;
    AlignMode mode = request.align_given ? request.align : counted ? ALIGN_CYCLES : ALIGN_ORDER;
    if (mode == ALIGN_CYCLES && !counted) return TABLE_WITHOUT_NCYCLES;
    bool halt_checked = columns.state_col >= 0;
    // The model comes first because its cycle count limits how many rows are collected in order.
    model_cycles(run, mode == ALIGN_CYCLES, halt_checked, check.model);
    collect_cycles(table, columns, request.start, request.period, mode, check.model.count,
                   check.hardware);
    if (check.hardware.times.not_finite_line > 0) return TABLE_TIME_NOT_FINITE;
    if (check.hardware.times.unordered_line > 0) return TABLE_UNORDERED;
    align_cycles(check.model, check.hardware, mode, check.rows_of);
    compare_cycles(check.model, check.hardware, mode, check.rows_of, check.result);
    // These are addresses inside check, so a copy of the record would still point into the
    // original.
    check.context = CheckContext{&check.model, &check.hardware, &check.result, mode, halt_checked};
    return TABLE_READ;
}
