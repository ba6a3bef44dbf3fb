// Cutting a line into fields in place, quote-aware.
#ifndef COMMON_SPLIT_FIELD_H
#define COMMON_SPLIT_FIELD_H

// Cuts `text` at the first `delimiter` outside double quotes: the delimiter
// becomes a zero, `text` then holds the field, and the rest of the line is
// returned. Returns null, leaving `text` unchanged, when there is no such
// delimiter, when a quote is never closed, or when `text` is null. Quotes stay
// in the field. A caller walks a line by calling it on each rest until it
// returns null; the last field runs to the end of the buffer and keeps any line
// terminator read with the line.
char *split_field(char *text, char delimiter);

#endif
