// The HTML page of a check: the model's and the hardware's IF, ID and EX side
// by side for every compared cycle, in the diagram's cell form, the differing
// hardware cells and the memory cycles marked, and a summary at the top that
// links to the first difference. A plain document: no scripts, table text
// escaped.
#ifndef CHECKER_REPORT_H
#define CHECKER_REPORT_H

#include "checker/messages.h"

#include <cstdio>
#include <string>

struct ReportContext {
    const char *hex_name;
    const char *table_name;
    bool forwarding;
    std::string model_messages; // what the model would say on standard error
};

void write_check_report(std::FILE *out, const CheckContext &check, const ReportContext &report);

#endif
