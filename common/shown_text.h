// Input as a message shows it: a message quotes at most a few hundred bytes
// of what it read, so a token of a hundred megabytes leaves as a short line.
#ifndef COMMON_SHOWN_TEXT_H
#define COMMON_SHOWN_TEXT_H

#include <cstddef>
#include <string>

constexpr std::size_t SHOWN_LIMIT = 200; // bytes of input a message quotes

// `text` whole when it holds at most SHOWN_LIMIT bytes; otherwise its first
// bytes up to the limit, cut before a character that would not fit whole
// (UTF-8), then "…".
std::string shown_text(const char *text);

#endif
