// Pass two: encoding and output.
//
// Reads the source again from its start and encodes every statement into its
// words with the labels of pass one, each word written or kept as soon as it
// is made: after an error the words before it stay.
#ifndef ASSEMBLER_PASS_TWO_H
#define ASSEMBLER_PASS_TWO_H

#include "assembler/label_table.h"
#include "assembler/listing.h"
#include "assembler/messages.h"
#include "assembler/word_writer.h"
#include "common/isa.h"
#include "common/line_reader.h"

#include <vector>

// Where the words go: written (the machine-code file, named `writer_name`
// when a write fails), kept, or both; with `listing`, each line that is
// encoded whole is listed there too, beside its words.
struct WordSink {
    WordWriter *writer = nullptr;
    const char *writer_name = nullptr;
    std::vector<Word> *kept = nullptr;
    ListingWriter *listing = nullptr;
};

bool pass_two(LineReader &source, const LabelTable &labels, const WordSink &sink,
              AssemblyError &error);

#endif
