// Opening and finishing the report stream of the simulator and the converter.
#ifndef COMMON_REPORT_FILE_H
#define COMMON_REPORT_FILE_H

#include <cstdio>
#include <memory>

// Gives `out` a large buffer, so a report leaves in few big writes, and
// returns it: the caller keeps it until finish_report has closed the stream.
// Call before the first write.
std::unique_ptr<char[]> buffer_report(std::FILE *out);

// Flushes and closes the report stream (a named file or standard output).
// When writing or closing failed, writes "file: %s could not be written\n" on
// standard error, with `name`, or "standard output" when `name` is null, and
// returns 1; otherwise returns 0. Call it last, after every other message.
int finish_report(std::FILE *out, const char *name);

#endif
