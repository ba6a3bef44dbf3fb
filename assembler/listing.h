// The assembler's listing: the source beside the words it made, for people
// and for the programs that name source lines (common/listing_reader.h reads
// it back).
//
// One row per source line, in order, then one empty line, then one row per
// label in definition order:
//
//   "%5d  %04x  %04x  %s\n"   a line that makes a word: its number, the word's
//                             address and the word, then the line as written
//   "%5d  %04x  %04x\n"       each further word of that line (.space, movi)
//   "%5d              %s\n"   a line that makes no word (comment, blank line,
//                             lone label): address and word columns blank
//   "%04x  %s\n"              a label: its address and its name
//
// The line as written is the source line without its line end (a carriage
// return before the line feed, or ending the last line, belongs to it). So every word of the
// machine-code file stands in the listing once, at its address: the word's
// place in the file, cut to 16 bits as the assembler's addresses are.
#ifndef ASSEMBLER_LISTING_H
#define ASSEMBLER_LISTING_H

#include "isa.h"
#include "label_table.h"
#include "line_reader.h"

#include <string>
#include <vector>

// Appends the listing of the source `reader` reads from its start (rewound
// here) with the words pass two made, `lines` holding the source line of
// each. `stop_before` 0 lists every line and then the label table; after an
// error it is the failing line: the lines before it are listed, and nothing
// after them.
void append_listing(std::string &out, LineReader &reader, const std::vector<Word> &words,
                    const std::vector<long> &lines, const LabelTable &labels, long stop_before);

#endif
