// Formatted text onto the end of a string, as printf formats it: for writers
// that hand their text to a caller rather than to a stream.
#ifndef COMMON_APPEND_FORMAT_H
#define COMMON_APPEND_FORMAT_H

#include <string>

// Appends what printf(`format`, ...) would write; returns how many bytes.
int append_format(std::string &text, const char *format, ...) __attribute__((format(printf, 2, 3)));

#endif
