// The page as it is written: a block of bytes in front of the output stream.
//
// Cells are laid out straight into the block and the block goes to the
// stream whole when full, so a table of millions of rows leaves in large
// writes through few calls. Memory stays one block whatever is written.
#ifndef CONVERTER_HTML_OUT_H
#define CONVERTER_HTML_OUT_H

#include "common/text_layout.h" // cells are laid out in the block with put_text and friends

#include <cstddef>
#include <cstdio>
#include <vector>

// A quarter of a MiB: a file system takes writes this large at a lower cost a
// byte than writes of 64 KiB.
constexpr std::size_t HTML_BLOCK_SIZE = 1 << 18;

struct HtmlOut {
    std::FILE *file = nullptr;
    std::vector<char> block;
    char *next = nullptr; // where the next byte goes
    char *end = nullptr;  // the end of the block
};

void html_open(HtmlOut &out, std::FILE *file);

// Hands the block on to the stream (which is neither flushed nor closed).
void html_flush(HtmlOut &out);

// Room for `size` bytes (at most HTML_BLOCK_SIZE) at the returned place;
// html_advance then tells where the bytes written there end.
inline char *html_room(HtmlOut &out, std::size_t size) {
    if (static_cast<std::size_t>(out.end - out.next) < size) html_flush(out);
    return out.next;
}
inline void html_advance(HtmlOut &out, char *end) { out.next = end; }

// Writes `text` of any length as it stands.
void html_text(HtmlOut &out, const char *text, std::size_t length);
template <std::size_t N> inline void html_text(HtmlOut &out, const char (&text)[N]) {
    html_text(out, text, N - 1);
}

#endif
