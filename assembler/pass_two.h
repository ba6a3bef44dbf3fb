// Pass two: encoding and output.
//
// Reads the source again from its start and encodes every statement into its
// words with the labels of pass one, each word kept as soon as it is made:
// after an error the words before it stay.
#ifndef ASSEMBLER_PASS_TWO_H
#define ASSEMBLER_PASS_TWO_H

#include "isa.h"
#include "label_table.h"
#include "line_reader.h"
#include "messages.h"

#include <vector>

// Appends the words to `words`. With `lines`, the source line of every word
// made is noted there too, for the listing.
bool pass_two(LineReader &source, const LabelTable &labels, std::vector<Word> &words,
              AssemblyError &error, std::vector<long> *lines = nullptr);

#endif
