// A text as a JSON string, valid whatever bytes the text holds.
#ifndef COMMON_JSON_STRING_H
#define COMMON_JSON_STRING_H

#include <cstdio>

// Writes `text` between double quotes: '"' and '\' escaped with a backslash,
// control characters (and DEL) as \u00XX, valid UTF-8 as it stands, and each
// byte that is not part of a valid UTF-8 character (a file name in Latin-1,
// random bytes) as U+FFFD, the replacement character, so strict parsers
// accept it.
void write_json_string(std::FILE *out, const char *text);

#endif
