#include "listing_labels.h"

#include <cstdio>

bool read_listing_labels(const std::string &text, Listing &listing) {
    // The table follows the first blank line: every row has its line number.
    std::size_t blank = text.find("\n\n");
    if (blank == std::string::npos) return false;
    std::string table = text.substr(blank + 1);
    std::FILE *file = fmemopen(&table[0], table.size(), "r");
    if (file == nullptr) return false;
    LineReader reader;
    line_reader_open(reader, file);
    long bad_line = 0;
    bool read = read_listing(reader, listing, bad_line);
    std::fclose(file);
    return read && reader.error == 0;
}
