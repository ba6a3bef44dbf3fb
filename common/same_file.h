// Opening an output file for writing empties it. When it is the very file the
// program is about to read (`tavrin prog.hex prog.hex`), the input would be
// lost and its empty remains processed as if nothing were wrong, so the
// programs refuse such an output before they open it.
#ifndef COMMON_SAME_FILE_H
#define COMMON_SAME_FILE_H

// True when `input_name` is a regular file and `output_name` names the same
// file, by another name or link included.
bool is_same_file(const char *input_name, const char *output_name);

#endif
