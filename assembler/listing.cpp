#include "listing.h"

#include "append_format.h"

namespace {

unsigned address_of(std::size_t index) { return static_cast<unsigned>(index & 0xFFFF); }
unsigned hex(Word word) { return static_cast<unsigned>(word & 0xFFFF); }

// The line as written: without its line end, NUL bytes and all. The reader
// has dropped a carriage return before the line feed already; one that ends
// the last line, which has no line feed, belongs to the line end as well, so
// that reading the listing back gives the same text.
void put_line_text(std::string &out, const char *line, std::size_t length) {
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length > 0 && line[length - 1] == '\r') --length;
    out.append(line, length);
    out += '\n';
}

void write_labels(std::string &out, const LabelTable &labels) {
    for (int n = 0; n < labels.count; ++n) {
        char name[LABEL_LENGTH_MAX + 1];
        label_name(labels, n, name);
        std::int16_t address = 0;
        lookup_label(labels, name, address);
        append_format(out, "%04x  %s\n", static_cast<unsigned>(address & 0xFFFF), name);
    }
}

} // namespace

void append_listing(std::string &out, LineReader &reader, const std::vector<Word> &words,
                    const std::vector<long> &lines, const LabelTable &labels, long stop_before) {
    line_reader_rewind(reader);
    std::size_t next = 0; // the next word to list
    long number = 0;
    std::size_t length = 0;
    while (char *line = read_line(reader, &length)) {
        if (++number == stop_before) break;
        if (next < lines.size() && lines[next] == number) {
            append_format(out, "%5ld  %04x  %04x  ", number, address_of(next), hex(words[next]));
            put_line_text(out, line, length);
            for (++next; next < lines.size() && lines[next] == number; ++next)
                append_format(out, "%5ld  %04x  %04x\n", number, address_of(next),
                              hex(words[next]));
        } else {
            append_format(out, "%5ld              ", number);
            put_line_text(out, line, length);
        }
    }
    if (stop_before == 0) {
        out += '\n';
        write_labels(out, labels);
    }
}
