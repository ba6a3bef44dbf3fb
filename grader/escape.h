// Text from submissions (names, the assembler's messages, the checker's
// verdicts) in the grader's three formats. A name may hold blanks, quotes,
// <&>, control characters and bytes that are no UTF-8: each format gets
// text that means only itself there. Bytes that are no UTF-8 and control
// characters show as U+FFFD.
#ifndef GRADER_ESCAPE_H
#define GRADER_ESCAPE_H

#include <string>

// Valid UTF-8, control characters but tab and line feed replaced.
std::string clean_text(const std::string &text);
// For the text of an element or an attribute's value in quotes.
std::string html_text(const std::string &text);
// A JSON string, with its quotes.
std::string json_string(const std::string &text);
// A CSV field, quoted when it needs to be; one a spreadsheet would read as a
// formula begins with an apostrophe.
std::string csv_field(const std::string &text);
// A path segment of a relative link: every byte but the unreserved ones as %XX.
std::string url_segment(const std::string &text);

#endif
