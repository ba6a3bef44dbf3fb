// Reading an assembler listing back: the one parser of every program that
// takes --listing, to put source lines beside pcs and to find labels.
//
// The listing's layout (the assembler's --listing writes it): one row per
// source line, then an empty line, then one row per label.
//
//   "%5d  %04x  %04x  %s"   a line that makes a word: number, address, word, text
//   "%5d  %04x  %04x"       each further word of that line
//   "%5d              %s"   a line that makes no word (trailing blanks may go)
//   "%04x  %s"              a label: its address and its name
//
// Lines are numbered from 1 without a gap, and the words' addresses count
// from 0 without a gap, so the n-th word of the machine-code file is the
// listing's n-th. A listing cut short by an error of the source has no empty
// line and no labels.
#ifndef COMMON_LISTING_READER_H
#define COMMON_LISTING_READER_H

#include "common/isa.h"
#include "common/line_reader.h"

#include <cstddef>
#include <string>
#include <vector>

struct ListingWord {
    Word word;
    long line; // the source line that made it
};

struct ListingLabel {
    std::string name;
    int address;
};

struct Listing {
    std::vector<std::string> lines;   // the text of source line n at [n - 1]
    std::vector<ListingWord> words;   // the word at address a at [a]
    std::vector<ListingLabel> labels; // in definition order
};

// A listing is held whole, its text and words, so its reader bounds how
// long it may be, in whole MiB: a listing handed to a program may be
// LISTING_LIMIT long (a source of some 700,000 lines), so memory stays
// bounded; a caller that made the listing itself from a source of a stated
// bound gives a bound of its own. One that the memory allowed (ulimit -v)
// cannot hold is refused as well.
constexpr std::size_t LISTING_LIMIT = std::size_t(16) << 20;

// "16 MiB": the bound `limit` as a message names it.
std::string listing_limit_text(std::size_t limit);

// Reads the listing `reader` has from where it stands into `listing`. False
// when a line is not a listing row, or breaks the numbering of lines or
// addresses: `bad_line` then receives its number in the listing, from 1; or
// when the listing is longer than `limit`: `bad_line` is then 0.
bool read_listing(LineReader &reader, Listing &listing, long &bad_line,
                  std::size_t limit = LISTING_LIMIT);

// Reads the listing file `name` into `listing`. Returns what is wrong, as the
// end of a message after the name ("cannot be read: No such file or
// directory", "line 7 is not a row of a listing", "is longer than 16 MiB,
// more than a listing may be", "is more than the memory allowed can hold"),
// or "".
std::string read_listing_file(const char *name, Listing &listing,
                              std::size_t limit = LISTING_LIMIT);

// The source line that made the word at `address`; 0 when no word is there.
long listing_line_of(const Listing &listing, long address);

// The text of source line `line` as written; null when there is none.
const char *listing_text_of(const Listing &listing, long line);

// The label named `name` (compared exactly); null when there is none.
const ListingLabel *listing_label(const Listing &listing, const char *name);

// The text of source line `line` without the blanks and tabs around it; ""
// when there is none.
std::string trimmed_line_text(const Listing &listing, long line);

// The source line of the word at `address` and its text, for a reader:
// "line 14: loop: add r2, r2, r1"; "" when no word is there.
std::string listing_line_note(const Listing &listing, long address);

#endif
