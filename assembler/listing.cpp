#include "assembler/listing.h"

#include "common/append_format.h"

namespace {

unsigned address_of(std::size_t index) { return static_cast<unsigned>(index & 0xFFFF); }
unsigned hex(Word word) { return static_cast<unsigned>(word & 0xFFFF); }

// The line as written: without its line end, NUL bytes and all. The reader
// has dropped a carriage return before the line feed already; one that ends
// the last line, which has no line feed, belongs to the line end as well, so
// that reading the listing back gives the same text.
void put_line_text(std::string &out, const std::string &line) {
    std::size_t length = line.size();
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length > 0 && line[length - 1] == '\r') --length;
    out.append(line, 0, length);
    out += '\n';
}

void write_gathered(ListingWriter &listing) {
    if (listing.stream == nullptr || listing.text.empty()) return;
    std::fwrite(listing.text.data(), 1, listing.text.size(), listing.stream);
    listing.text.clear();
}

} // namespace

void begin_listed_line(ListingWriter &listing, const char *line, std::size_t length) {
    listing.line.assign(line, length);
    listing.line_words.clear();
}

void list_line(ListingWriter &listing, long number) {
    std::string &out = listing.text;
    const std::vector<Word> &words = listing.line_words;
    if (words.empty()) {
        append_format(out, "%5ld              ", number);
    } else {
        append_format(out, "%5ld  %04x  %04x  ", number, address_of(listing.words_listed),
                      hex(words[0]));
    }
    put_line_text(out, listing.line);
    for (std::size_t k = 1; k < words.size(); ++k)
        append_format(out, "%5ld  %04x  %04x\n", number, address_of(listing.words_listed + k),
                      hex(words[k]));
    listing.words_listed += words.size();
    listing.line_words.clear();
    if (out.size() >= LISTING_BLOCK_SIZE) write_gathered(listing);
}

void list_labels(ListingWriter &listing, const LabelTable &labels) {
    listing.text += '\n';
    for (int n = 0; n < labels.count; ++n) {
        char name[LABEL_LENGTH_MAX + 1];
        label_name(labels, n, name);
        std::int16_t address = 0;
        lookup_label(labels, name, address);
        append_format(listing.text, "%04x  %s\n", static_cast<unsigned>(address & 0xFFFF), name);
    }
}

void end_listing(ListingWriter &listing, bool keep) {
    if (keep)
        write_gathered(listing);
    else
        listing.text.clear();
}
