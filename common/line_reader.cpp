#include "common/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;

std::size_t capacity(const LineReader &reader) { return reader.buffer.size() - 1; }

// Moves the unread bytes to the front and, when the buffer is full of one
// line, doubles it (up to what a line may hold with its line feed, so that a
// line too long fills it); then reads what fits. Sets at_eof when nothing more comes.
void fill(LineReader &reader) {
    if (reader.begin > 0) {
        std::memmove(reader.buffer.data(), reader.buffer.data() + reader.begin,
                     reader.end - reader.begin);
        reader.end -= reader.begin;
        reader.begin = 0;
    }
    if (reader.end == capacity(reader))
        reader.buffer.resize(std::min(2 * capacity(reader), reader.limit + 1) + 1);
    char *to = reader.buffer.data() + reader.end;
    std::size_t wanted = capacity(reader) - reader.end;
    errno = 0;
    std::size_t got = reader.source.read != nullptr
                          ? reader.source.read(reader.source.context, to, wanted)
                          : std::fread(to, 1, wanted, reader.file);
    if (got < wanted && reader.source.read == nullptr && std::ferror(reader.file)) {
        reader.error = errno != 0 ? errno : EIO;
        reader.at_eof = true;
    }
    if (got == 0) reader.at_eof = true;
    reader.end += got;
}

// The UTF-8 byte-order mark some editors put at the start of a text file:
// no part of its first line.
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

char *hand_out(LineReader &reader, std::size_t stop, std::size_t *length) {
    char *line = reader.buffer.data() + reader.begin;
    if (reader.line_number == 0 && stop - reader.begin >= 3 &&
        std::memcmp(line, BYTE_ORDER_MARK, 3) == 0)
        line += 3;
    if (length != nullptr) *length = stop - (line - reader.buffer.data());
    reader.begin = stop;
    reader.scanned = 0;
    ++reader.line_number;
    return line;
}

// The line in the buffer has no line feed yet: reads more, and true; or, at
// the end of the file or at a line longer than the limit, false with the
// last line or null in `last`. Kept out of read_line, which callers' loops
// take in whole: this runs once a block.
[[gnu::noinline]] bool read_more(LineReader &reader, std::size_t *length, char *&last) {
    reader.scanned = reader.end - reader.begin;
    // The buffer holds a line of the limit and its line feed, no more: a line
    // found in it fits, and one that fills it does not. Nothing more is
    // handed out after it.
    if (reader.scanned > reader.limit) {
        reader.too_long = reader.at_eof = true;
        ++reader.line_number;
        reader.begin = reader.end;
        reader.scanned = 0;
        return false;
    }
    if (reader.at_eof) {
        // After a failed read the rest of the line is not known.
        if (reader.error != 0) reader.begin = reader.end;
        if (reader.begin == reader.end) return false;
        reader.buffer[reader.end] = '\0';
        last = hand_out(reader, reader.end, length);
        return false;
    }
    fill(reader);
    return true;
}

} // namespace

void line_reader_open(LineReader &reader, std::FILE *file, std::size_t limit) {
    reader = LineReader{};
    reader.file = file;
    reader.limit = limit;
    // Never more than a line of the limit and its line feed (read_more).
    reader.buffer.resize(std::min(BLOCK_SIZE, limit + 1) + 1);
}

char *read_line(LineReader &reader, std::size_t *length) {
    char *data = reader.buffer.data();
    if (reader.has_saved) {
        data[reader.saved_at] = reader.saved;
        reader.has_saved = false;
        // The restored byte starts this line. Looked at alone, it keeps the
        // search's wide loads off the byte just stored, which would stall them.
        if (reader.saved_at < reader.end && reader.saved != '\n') reader.scanned = 1;
    }
    for (;;) {
        std::size_t from = reader.begin + reader.scanned;
        const void *found = std::memchr(data + from, '\n', reader.end - from);
        if (found != nullptr) {
            std::size_t feed = static_cast<const char *>(found) - data;
            if (feed > reader.begin && data[feed - 1] == '\r') {
                // The CR belongs to the line end: the feed moves onto it.
                data[feed - 1] = '\n';
                data[feed] = '\0';
                char *line = hand_out(reader, feed, length);
                reader.begin = feed + 1;
                return line;
            }
            // The terminator goes over the next line's first byte, kept aside
            // until the next call. The buffer always has room for this byte.
            reader.saved_at = feed + 1;
            reader.saved = data[feed + 1];
            reader.has_saved = true;
            data[feed + 1] = '\0';
            return hand_out(reader, feed + 1, length);
        }
        char *last = nullptr;
        if (!read_more(reader, length, last)) return last;
        data = reader.buffer.data();
    }
}

const char *line_reader_peek(LineReader &reader, std::size_t &size) {
    if (reader.has_saved) { // the byte under the last line's terminator
        reader.buffer[reader.saved_at] = reader.saved;
        reader.has_saved = false;
    }
    if (reader.begin == reader.end && !reader.at_eof) fill(reader);
    size = reader.end - reader.begin;
    return reader.buffer.data() + reader.begin;
}

std::string line_too_long_text(const LineReader &reader) {
    return "line " + std::to_string(reader.line_number) + " is longer than " + LINE_LIMIT_TEXT;
}

std::string read_error_text(const LineReader &reader) {
    return std::string("cannot be read: ") + std::strerror(reader.error);
}

void line_reader_rewind(LineReader &reader) {
    std::rewind(reader.file);
    reader.begin = reader.end = reader.scanned = 0;
    reader.has_saved = false;
    reader.at_eof = false;
    reader.too_long = false;
    reader.error = 0;
    reader.line_number = 0;
}
