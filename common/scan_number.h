// Reading a number at the start of a text as the C library's %lg reads it,
// the same on every C library: the converters' times and sampling
// arguments, and the command line's test of whether a word is a number.
#ifndef COMMON_SCAN_NUMBER_H
#define COMMON_SCAN_NUMBER_H

// Reads a number at the start of `text` the way the C library's
// sscanf(text, "%lg", &value) does where it reads all it can (GNU): leading
// white space, then the longest number, decimal, hexadecimal, inf or nan.
// Returns false, leaving `value` as it was, when %lg would take none.
bool scan_number(const char *text, double &value);

#endif
