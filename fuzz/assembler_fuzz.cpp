// The input bytes as an assembly source: both passes, in-process, with the
// machine code and the messages written to memory streams. Besides the
// sanitizers it checks what every run must leave: on success, lines of four
// lowercase hexadecimal digits and no message; on failure, status 1 and one
// message line beginning "error". Run again with the location lines asked
// for, it must write the same first line and the same words.
#include "driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

struct Run {
    int status = 0;
    char *words = nullptr, *messages = nullptr;
    std::size_t words_size = 0, messages_size = 0;
};

bool assemble_bytes(const std::uint8_t *data, std::size_t size, bool where, Run &run) {
    std::FILE *source = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (source == nullptr) return false;
    std::FILE *output = open_memstream(&run.words, &run.words_size);
    std::FILE *errors = open_memstream(&run.messages, &run.messages_size);
    run.status = assemble(source, "fuzz.asm", output, "fuzz.hex", errors, where);
    std::fclose(source);
    std::fclose(output);
    std::fclose(errors);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Run plain, located;
    if (!assemble_bytes(data, size, false, plain) || !assemble_bytes(data, size, true, located))
        return 0;
    bool sound = plain.status == 0
                     ? plain.messages_size == 0 && is_word_lines(plain.words, plain.words_size)
                     : plain.status == 1 && is_one_error_line(plain.messages, plain.messages_size);
    sound = sound && located.status == plain.status && located.words_size == plain.words_size &&
            std::memcmp(located.words, plain.words, plain.words_size) == 0 &&
            located.messages_size >= plain.messages_size &&
            std::memcmp(located.messages, plain.messages, plain.messages_size) == 0;
    for (Run *run : {&plain, &located}) {
        std::free(run->words);
        std::free(run->messages);
    }
    if (!sound) std::abort();
    return 0;
}
