// The input bytes as an assembly source: both passes, in-process, with the
// machine code and the messages written to memory streams. Besides the
// sanitizers it checks what every run must leave: on success, lines of four
// lowercase hexadecimal digits and no message; on failure, status 1 and one
// message line beginning "error".
#include "driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_word_lines(const char *text, std::size_t size) {
    if (size % 5 != 0) return false;
    for (std::size_t i = 0; i < size; ++i) {
        char c = text[i];
        bool fits = i % 5 == 4 ? c == '\n' : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (!fits) return false;
    }
    return true;
}

bool is_one_error_line(const char *text, std::size_t size) {
    return size > 5 && std::strncmp(text, "error", 5) == 0 && text[size - 1] == '\n' &&
           std::memchr(text, '\n', size - 1) == nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::FILE *source = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (source == nullptr) return 0;
    char *words = nullptr, *messages = nullptr;
    std::size_t words_size = 0, messages_size = 0;
    std::FILE *output = open_memstream(&words, &words_size);
    std::FILE *errors = open_memstream(&messages, &messages_size);
    int status = assemble(source, "fuzz.asm", output, "fuzz.hex", errors);
    std::fclose(source);
    std::fclose(output);
    std::fclose(errors);
    bool sound = status == 0 ? messages_size == 0 && is_word_lines(words, words_size)
                             : status == 1 && is_one_error_line(messages, messages_size);
    std::free(words);
    std::free(messages);
    if (!sound) std::abort();
    return 0;
}
