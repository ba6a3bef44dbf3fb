// Pass two: encoding and output.
//
// Reads the source again from its start and encodes every statement into its
// words with the labels of pass one, writing each word as soon as it is made:
// after an error the words before it stay in the machine-code file.
#ifndef ASSEMBLER_PASS_TWO_H
#define ASSEMBLER_PASS_TWO_H

#include "label_table.h"
#include "line_reader.h"
#include "listing.h"
#include "messages.h"
#include "word_writer.h"

// `output_name` is what a write failure is reported with. With `listed`,
// every word made is also noted there with its source line, for the listing.
bool pass_two(LineReader &source, const LabelTable &labels, WordWriter &output,
              const char *output_name, AssemblyError &error,
              std::vector<ListedWord> *listed = nullptr);

#endif
