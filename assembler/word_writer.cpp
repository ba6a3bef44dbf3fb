#include "word_writer.h"

#include <cstddef>

namespace {

constexpr std::size_t LINE_SIZE = 5; // "%04hx\n"
constexpr char HEX_DIGITS[] = "0123456789abcdef";

} // namespace

std::string machine_code_text(const std::vector<Word> &words) {
    std::string text(words.size() * LINE_SIZE, '\n');
    char *line = &text[0];
    for (Word word : words) {
        line[0] = HEX_DIGITS[(word >> 12) & 0xF];
        line[1] = HEX_DIGITS[(word >> 8) & 0xF];
        line[2] = HEX_DIGITS[(word >> 4) & 0xF];
        line[3] = HEX_DIGITS[word & 0xF];
        line += LINE_SIZE;
    }
    return text;
}

bool write_words(std::FILE *file, const std::vector<Word> &words) {
    std::string text = machine_code_text(words);
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
           std::fflush(file) == 0 && !std::ferror(file);
}
