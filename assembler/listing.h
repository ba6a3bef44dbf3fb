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
//
// Pass two lists each line as it encodes it, so the listing ends where the
// machine code does. Given a stream, the rows leave in blocks as they are made
// and a listing of any length is never held whole; without one they are kept.
#ifndef ASSEMBLER_LISTING_H
#define ASSEMBLER_LISTING_H

#include "assembler/label_table.h"
#include "common/isa.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::size_t LISTING_BLOCK_SIZE = 1 << 16;

struct ListingWriter {
    std::FILE *stream = nullptr;  // null: every row stays in `text`
    std::string text;             // the rows not yet written on `stream`
    std::size_t words_listed = 0; // the place in the file of the line's first word
    std::string line;             // the line being encoded, as written
    std::vector<Word> line_words; // and the words it has made so far
};

// Notes the line about to be encoded, before it is cut up, and clears its words.
void begin_listed_line(ListingWriter &listing, const char *line, std::size_t length);

// Lists the line begun last, as line `number`, with the words it made; a
// block gathered goes on to the stream.
void list_line(ListingWriter &listing, long number);

// The empty line and the label table, after the last line.
void list_labels(ListingWriter &listing, const LabelTable &labels);

// Writes what is gathered on the stream (errors are the stream's, for its
// owner to check); with `keep` false, drops it instead.
void end_listing(ListingWriter &listing, bool keep);

#endif
