#include "machine_code_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t BLOCK_SIZE = 1 << 16;
constexpr std::size_t SHOWN_MAX = 200; // of a line found, enough to recognise it
constexpr int WORD_DIGITS = 4;

bool is_word_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The characters of line `line` from the start of the file, up to its line end.
std::string line_of(std::FILE *file, long line) {
    std::rewind(file);
    std::string text;
    long n = 1;
    for (int c; (c = std::fgetc(file)) != EOF && n <= line;) {
        if (c == '\n')
            ++n;
        else if (n == line && text.size() < SHOWN_MAX)
            text += static_cast<char>(c);
    }
    return text;
}

} // namespace

bool may_replace(const char *name, TextFound &found) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(name, failed)) return true;
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false;   // what it holds cannot be known
    std::vector<char> block(BLOCK_SIZE); // off the stack, and the caller's alone
    long line = 1;
    int column = 0; // characters of the current line so far
    bool fits = true;
    while (std::size_t got = std::fread(block.data(), 1, block.size(), file)) {
        for (std::size_t i = 0; i < got && fits; ++i) {
            int c = static_cast<unsigned char>(block[i]);
            if (column < WORD_DIGITS) {
                fits = is_word_digit(c);
                ++column;
            } else {
                fits = c == '\n';
                if (fits) {
                    column = 0;
                    ++line;
                }
            }
        }
        if (!fits) break;
    }
    // A last line without its line feed is still a word.
    fits = fits && !std::ferror(file) && (column == 0 || column == WORD_DIGITS);
    if (!fits) {
        found.line = line;
        found.text = line_of(file, line);
    }
    std::fclose(file);
    return fits;
}
