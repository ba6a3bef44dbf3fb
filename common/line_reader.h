// Reading a text file line by line, lines of any length, without copying.
// A UTF-8 byte-order mark at the start of what is read (as Windows editors
// save it) is skipped; a file without one is handed out byte for byte.
//
// The file is read in large blocks into one buffer, and each line is handed
// out where it lies in that buffer: zero-terminated, mutable (callers cut it
// into fields in place), and valid until the next call. A line keeps its line
// feed, as the line-oriented C reads keep it; a carriage return directly before
// the line feed is part of the line end and is dropped, so "ab\r\n" arrives as
// "ab\n". A final line without a line feed arrives as it is. The buffer grows
// to the longest line seen, so memory stays bounded by the longest line, not
// by the file; and a line may hold at most LINE_LIMIT bytes before its line
// feed (a CR there counts), so a file without line feeds (/dev/zero) cannot take the
// machine's memory: reading ends there, as at the end of the file, with
// `too_long` set and `line_number` the number of that line. A read that
// fails (a folder, a device error) is not the end of the file: reading ends
// there, nothing after it is handed out, and `error` holds the reason.
#ifndef COMMON_LINE_READER_H
#define COMMON_LINE_READER_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::size_t LINE_LIMIT = std::size_t(32) << 20; // 32 MiB
constexpr const char *LINE_LIMIT_TEXT = "32 MiB";

// Where a reader takes its bytes from when not from its file: a producer
// that writes at most `room` bytes at `to` and returns how many, 0 at the end
// (a value change dump read as a table).
struct LineSource {
    std::size_t (*read)(void *context, char *to, std::size_t room) = nullptr;
    void *context = nullptr;
};

struct LineReader {
    std::FILE *file = nullptr;
    LineSource source;        // used instead of `file` when it has a producer
    std::vector<char> buffer; // one byte more than is ever filled, for the terminator
    std::size_t begin = 0;    // first unread byte
    std::size_t end = 0;      // one past the last byte read from the file
    std::size_t scanned = 0;  // bytes from `begin` already searched for a line feed
    std::size_t saved_at = 0; // where the terminator overwrote the next line's first byte
    char saved = 0;
    bool has_saved = false;
    bool at_eof = false;
    std::size_t limit = LINE_LIMIT; // smaller for the fuzz target only
    bool too_long = false;          // reading ended at a line longer than the limit
    long line_number = 0;           // of the line last handed out, or of the one too long
    int error = 0;                  // the errno of a read that failed, or 0
};

// Starts reading `file` from its current position, lines of at most `limit`
// bytes before their line feed.
void line_reader_open(LineReader &reader, std::FILE *file, std::size_t limit = LINE_LIMIT);

// The next line, or null at the end of the file, at a line too long, or at a
// read that failed (`error` set).
// `length`, when given, receives the line's length in bytes up to the
// terminating zero the reader wrote (bytes beyond an embedded NUL included).
char *read_line(LineReader &reader, std::size_t *length = nullptr);

// The bytes not yet handed out, at least one block of them unless the file
// ends first, without reading them away: `size` receives how many.
const char *line_reader_peek(LineReader &reader, std::size_t &size);

// "line N is longer than 32 MiB", for a message about a reader that ended at
// a line too long (programs put the file's name and their own prefix before).
std::string line_too_long_text(const LineReader &reader);

// "cannot be read: REASON", the system's words for `error`.
std::string read_error_text(const LineReader &reader);

// Rewinds the file and forgets what was buffered, so the next read_line
// returns the first line again.
void line_reader_rewind(LineReader &reader);

#endif
