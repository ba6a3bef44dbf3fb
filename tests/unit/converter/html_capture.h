// Running a piece of the converter on a table text and keeping the HTML.
#ifndef TESTS_CONVERTER_HTML_CAPTURE_H
#define TESTS_CONVERTER_HTML_CAPTURE_H

#include "common/line_reader.h"
#include "converter/html_out.h"

#include <functional>
#include <string>

// Calls `write` with a reader over `table` and an HtmlOut, and returns what
// was written. `rest`, when given, receives the lines `write` left unread.
std::string capture_html(const std::string &table,
                         const std::function<void(LineReader &, HtmlOut &)> &write,
                         std::string *rest = nullptr);

#endif
