// The line reader against a plain reading of the same bytes: the first byte
// sets the limit on a line's length (1 to 256, so the bound is reached), the
// rest is the file. Every line must come out as the plain reading cuts it
// (a CR before the LF dropped, a byte-order mark before the first line
// skipped), up to the first line with more bytes before
// its LF (a CR among them) than the limit,
// where the reading ends with its number; after that nothing more comes.
#include "common/line_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t limit = std::size_t(data[0]) + 1;
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::FILE *file = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "r");
    if (file == nullptr) return 0;
    LineReader reader;
    line_reader_open(reader, file, limit);
    std::size_t at = 0;
    long number = 0;
    for (;;) {
        // The plain reading: up to and with the next LF, or to the end.
        std::size_t feed = bytes.find('\n', at);
        std::size_t stop = feed == std::string::npos ? bytes.size() : feed + 1;
        std::string expected = bytes.substr(at, stop - at);
        // What counts against the limit: the bytes before the LF, a CR too.
        std::size_t content = expected.size() - (feed != std::string::npos ? 1 : 0);
        if (feed != std::string::npos && content > 0 && expected[content - 1] == '\r')
            expected.erase(content - 1, 1);
        // A UTF-8 byte-order mark before the first line is no part of it.
        if (number == 0 && expected.compare(0, 3, "\xEF\xBB\xBF") == 0) expected.erase(0, 3);
        std::size_t length = 0;
        char *line = read_line(reader, &length);
        if (at == bytes.size()) {
            require(line == nullptr && !reader.too_long && reader.line_number == number);
            break;
        }
        ++number;
        if (content > limit) {
            require(line == nullptr && reader.too_long && reader.line_number == number);
            require(read_line(reader) == nullptr);
            break;
        }
        require(line != nullptr && line[length] == '\0');
        require(std::string(line, length) == expected && reader.line_number == number);
        at = stop;
    }
    std::fclose(file);
    return 0;
}
