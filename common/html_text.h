// Text in an HTML page: file names, table text and messages, written where
// they cannot make markup, in element content and inside double-quoted
// attribute values alike.
//
// The converter's pages keep their own escaping (converter/cells.h): their
// cells must read as the table file does, quotes included, and are laid out
// in place in the page's blocks.
#ifndef COMMON_HTML_TEXT_H
#define COMMON_HTML_TEXT_H

#include <string>

// `text` with '&', '<', '>' and '"' written as "&amp;", "&lt;", "&gt;" and
// "&quot;"; every other byte (a NUL too) stands as it is.
std::string escape_html(const std::string &text);

#endif
