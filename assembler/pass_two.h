// Pass two: encoding and output.
//
// Reads the source again from its start and encodes every statement into its
// words with the labels of pass one, each word written or kept as soon as it
// is made: after an error the words before it stay.
#ifndef ASSEMBLER_PASS_TWO_H
#define ASSEMBLER_PASS_TWO_H

#include "isa.h"
#include "label_table.h"
#include "line_reader.h"
#include "messages.h"
#include "word_writer.h"

#include <vector>

// Where the words go: written (the machine-code file, named `writer_name`
// when a write fails), kept, or both; with `lines`, the source line of each
// kept word is noted there too, for the listing.
struct WordSink {
    WordWriter *writer = nullptr;
    const char *writer_name = nullptr;
    std::vector<Word> *kept = nullptr;
    std::vector<long> *lines = nullptr;
};

bool pass_two(LineReader &source, const LabelTable &labels, const WordSink &sink,
              AssemblyError &error);

#endif
