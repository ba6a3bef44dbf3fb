#include "word_writer.h"

#include <cstddef>

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;
constexpr std::size_t LINE_SIZE = 5; // "%04hx\n"
constexpr char HEX_DIGITS[] = "0123456789abcdef";

} // namespace

bool write_words(std::FILE *file, const std::vector<Word> &words) {
    std::vector<char> block(BLOCK_SIZE); // off the stack, which a WebAssembly build keeps small
    std::size_t used = 0;
    bool failed = false;
    for (Word word : words) {
        if (used > BLOCK_SIZE - LINE_SIZE) {
            failed = failed || std::fwrite(block.data(), 1, used, file) != used;
            used = 0;
        }
        char *line = block.data() + used;
        line[0] = HEX_DIGITS[(word >> 12) & 0xF];
        line[1] = HEX_DIGITS[(word >> 8) & 0xF];
        line[2] = HEX_DIGITS[(word >> 4) & 0xF];
        line[3] = HEX_DIGITS[word & 0xF];
        line[4] = '\n';
        used += LINE_SIZE;
    }
    failed = failed || (used > 0 && std::fwrite(block.data(), 1, used, file) != used);
    return !failed && std::fflush(file) == 0 && !std::ferror(file);
}
