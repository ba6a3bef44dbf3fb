/*
 * Gathers output in one block and passes it to the stream when full; the caller must end with
 * html_flush, or the last partial block is lost.
 */
#include "converter/html_out.h"

void html_open(HtmlOut &out, std::FILE *file) {
    out.file = file;
    out.block.assign(HTML_BLOCK_SIZE, '\0');
    out.next = out.block.data();
    out.end = out.next + out.block.size();
}

void html_flush(HtmlOut &out) {
    std::fwrite(out.block.data(), 1, out.next - out.block.data(), out.file);
    out.next = out.block.data();
}

void html_text(HtmlOut &out, const char *text, std::size_t length) {
    while (length > 0) {
        // html_room grants at most one block, so 300000 bytes go as 262144, then 37856.
        std::size_t part = length < HTML_BLOCK_SIZE ? length : HTML_BLOCK_SIZE;
        char *p = html_room(out, part);
        std::memcpy(p, text, part);
        html_advance(out, p + part);
        text += part;
        length -= part;
    }
}
