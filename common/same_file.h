// Opening an output file for writing empties it. When it is the very file the
// program is about to read (`tavrin prog.hex prog.hex`), the input would be
// lost and its empty remains processed as if nothing were wrong, so the
// programs refuse such an output before they open it.
#ifndef COMMON_SAME_FILE_H
#define COMMON_SAME_FILE_H

#include <cstdio>

// True when `input_name` is a regular file and `output_name` names the same
// file, by another name or link included.
bool is_same_file(const char *input_name, const char *output_name);

// True when standard output is a regular file and the very file `input`
// reads: `tavrin prog.hex >> prog.hex` would append the report to its own
// input, and the shell opened it before the program could refuse a name.
bool is_standard_output(std::FILE *input);

// The simulators' and the converters' refusal: when is_standard_output,
// writes "file: standard output is the input file NAME" on standard error,
// with `input_name`, and returns true.
bool refuse_standard_output(std::FILE *input, const char *input_name);

#endif
