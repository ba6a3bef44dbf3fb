// Opening and finishing the outputs of the simulator and the converter.
#ifndef COMMON_REPORT_FILE_H
#define COMMON_REPORT_FILE_H

#include "common/output_file.h"

#include <cstdio>
#include <memory>

// Gives `out` a large buffer, so a report leaves in few big writes, and
// returns it: the caller keeps it until finish_reports has closed the stream.
// Call before the first write.
std::unique_ptr<char[]> buffer_report(std::FILE *out);

// Finishes a run's outputs (a named file or standard output each): closes
// those still open, then puts them all in place, or, when any of them failed,
// none. For each that failed writes "file: %s could not be written\n" on
// standard error, with its name, or "standard output" for standard output,
// and returns 1; otherwise returns 0. Call it last, after every other message.
int finish_reports(OutputFile *outputs, int count);

#endif
