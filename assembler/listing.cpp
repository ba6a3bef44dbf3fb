#include "listing.h"

namespace {

unsigned address_of(std::size_t index) { return static_cast<unsigned>(index & 0xFFFF); }
unsigned hex(Word word) { return static_cast<unsigned>(word & 0xFFFF); }

// The line as written: without its line end, NUL bytes and all. The reader
// has dropped a carriage return before the line feed already; one that ends
// the last line, which has no line feed, belongs to the line end as well, so
// that reading the listing back gives the same text.
void put_line_text(std::FILE *out, const char *line, std::size_t length) {
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length > 0 && line[length - 1] == '\r') --length;
    std::fwrite(line, 1, length, out);
    std::fputc('\n', out);
}

void write_labels(std::FILE *out, const LabelTable &labels) {
    for (int n = 0; n < labels.count; ++n) {
        char name[LABEL_LENGTH_MAX + 1];
        label_name(labels, n, name);
        std::int16_t address = 0;
        lookup_label(labels, name, address);
        std::fprintf(out, "%04x  %s\n", static_cast<unsigned>(address & 0xFFFF), name);
    }
}

} // namespace

bool write_listing(std::FILE *out, LineReader &reader, const std::vector<ListedWord> &words,
                   const LabelTable &labels, long stop_before) {
    line_reader_rewind(reader);
    std::size_t next = 0; // the next word to list
    long number = 0;
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        if (++number == stop_before) break;
        if (next < words.size() && words[next].line == number) {
            std::fprintf(out, "%5ld  %04x  %04x  ", number, address_of(next),
                         hex(words[next].word));
            put_line_text(out, line, length);
            for (++next; next < words.size() && words[next].line == number; ++next)
                std::fprintf(out, "%5ld  %04x  %04x\n", number, address_of(next),
                             hex(words[next].word));
        } else {
            std::fprintf(out, "%5ld              ", number);
            put_line_text(out, line, length);
        }
    }
    if (stop_before == 0) {
        std::fputc('\n', out);
        write_labels(out, labels);
    }
    return std::fflush(out) == 0 && !std::ferror(out);
}
