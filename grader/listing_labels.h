// A submission's labels, from the label table of its listing alone: a source
// of much comment makes a listing past the listing reader's bound, which is
// refused whole, but its labels are few (one a word at most) and are what
// its memory expectations are read through.
#ifndef GRADER_LISTING_LABELS_H
#define GRADER_LISTING_LABELS_H

#include "listing_reader.h"

#include <string>

// Reads the label table at the end of the listing `text` into `listing`
// (its lines and words left empty); false when there is none to read.
bool read_listing_labels(const std::string &text, Listing &listing);

#endif
