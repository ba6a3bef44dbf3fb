// The input bytes as an assembly source: both passes, in-process, the
// machine code written by the word writer to a memory stream. Besides the
// sanitizers it checks what every run must leave: on success, lines of four
// lowercase hexadecimal digits and no message; on failure, status 1 and one
// message line beginning "error". Run again with the location lines asked
// for, it must write the same first line and the same words; and its listing
// must read back with the one listing reader, its words the machine code's.
#include "assembler/assemble.h"
#include "assembler/word_writer.h"
#include "common/listing_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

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
    char *words = nullptr;
    std::size_t words_size = 0;
    std::string messages, listing;
};

// With `where`, the listing too.
bool assemble_bytes(const std::uint8_t *data, std::size_t size, bool where, Run &run) {
    std::FILE *source = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (source == nullptr) return false;
    AssemblyOptions options{source, "fuzz.asm", where, where};
    AssemblyResult result = assemble(options);
    std::fclose(source);
    std::FILE *output = open_memstream(&run.words, &run.words_size);
    write_words(output, result.words);
    std::fclose(output);
    run.status = result.assembled ? 0 : 1;
    run.messages = assembler_messages(result);
    run.listing = result.listing;
    return true;
}

// The listing reads back, and lists the machine code's words in order.
bool listing_reads_back(const Run &run) {
    if (run.listing.empty()) return run.words_size == 0;
    std::string bytes = run.listing; // fmemopen wants a mutable buffer
    std::FILE *file = fmemopen(&bytes[0], bytes.size(), "r");
    if (file == nullptr) return true;
    LineReader reader;
    line_reader_open(reader, file);
    Listing listing;
    long bad_line = 0;
    bool read = read_listing(reader, listing, bad_line);
    std::fclose(file);
    if (!read || listing.words.size() * 5 != run.words_size) return false;
    for (std::size_t a = 0; a < listing.words.size(); ++a) {
        char word[8];
        std::snprintf(word, sizeof word, "%04x\n", static_cast<unsigned>(listing.words[a].word));
        if (std::memcmp(word, run.words + 5 * a, 5) != 0) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Run plain, located;
    if (!assemble_bytes(data, size, false, plain) || !assemble_bytes(data, size, true, located))
        return 0;
    bool sound =
        plain.status == 0
            ? plain.messages.empty() && is_word_lines(plain.words, plain.words_size)
            : plain.status == 1 && is_one_error_line(plain.messages.data(), plain.messages.size());
    sound = sound && located.status == plain.status && located.words_size == plain.words_size &&
            std::memcmp(located.words, plain.words, plain.words_size) == 0 &&
            located.messages.compare(0, plain.messages.size(), plain.messages) == 0 &&
            listing_reads_back(located);
    for (Run *run : {&plain, &located})
        std::free(run->words);
    if (!sound) std::abort();
    return 0;
}
