/*
 * Feeds a text through a LineReader to a callback and collects in memory the HTML it writes.
 */
#include "tests/unit/converter/html_capture.h"

#include <cstdio>
#include <cstdlib>

std::string capture_html(const std::string &table,
                         const std::function<void(LineReader &, HtmlOut &)> &write,
                         std::string *rest) {
    std::string bytes = table; // fmemopen wants a mutable buffer
    std::FILE *input = fmemopen(&bytes[0], bytes.size(), "r");
    if (bytes.empty()) input = std::tmpfile(); // fmemopen refuses a size of 0
    char *page = nullptr;
    std::size_t page_size = 0;
    std::FILE *file = open_memstream(&page, &page_size);
    LineReader reader;
    line_reader_open(reader, input);
    HtmlOut out;
    html_open(out, file);
    write(reader, out);
    // Output still held by HtmlOut has to reach the stream before that is closed.
    html_flush(out);
    if (rest != nullptr) {
        rest->clear();
        while (const char *line = read_line(reader))
            *rest += line;
    }
    std::fclose(input);
    std::fclose(file);
    // open_memstream brings page and page_size up to date on a flush or close, so they are read
    // after fclose.
    std::string html(page, page_size);
    std::free(page);
    return html;
}
