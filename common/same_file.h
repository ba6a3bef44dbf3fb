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

// Which of a run's inputs the standard streams are: the shell opened them
// before the program could refuse a name (`tavrin prog.hex >> prog.hex`,
// `2>> prog.hex`, `1<> prog.hex`), so a byte written on them would land in
// an input. By device and inode, for regular files, whatever the open mode.
struct StreamsOnInputs {
    const char *output_input = nullptr; // the input that standard output is, or null
    bool error_on_input = false;        // standard error is one of them
};

// `inputs` may hold nulls (inputs not given), which are skipped.
StreamsOnInputs streams_on_inputs(const char *const *inputs, int count);

// The simulators' and the converters' refusal, true when either stream is an
// input: for standard error, with nothing written; for standard output, with
// "file: standard output is the input file NAME" on standard error.
bool refuse_streams_on_inputs(const char *const *inputs, int count);

#endif
