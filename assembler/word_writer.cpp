/*
 * Lays words out as five-character lines, in one string or through a block flushed to a file.
 */
#include "assembler/word_writer.h"

#include <memory>

void open_words(WordWriter &writer, std::FILE *file) {
    writer.file = file;
    writer.failed = false;
    writer.used = 0;
}

bool flush_words(WordWriter &writer) {
    if (writer.used > 0 && !writer.failed &&
        std::fwrite(writer.block, 1, writer.used, writer.file) != writer.used)
        writer.failed = true;
    // Emptied even after a failure, so put_word still has room; those words are dropped and
    // `failed` stays set.
    writer.used = 0;
    return !writer.failed;
}

std::string machine_code_text(const std::vector<Word> &words) {
    std::string text(words.size() * WORD_LINE_SIZE, '\n');
    // Word 2 starts at character 10.
    for (std::size_t k = 0; k < words.size(); ++k)
        put_word_line(&text[k * WORD_LINE_SIZE], words[k]);
    return text;
}

bool write_words(std::FILE *file, const std::vector<Word> &words) {
    std::unique_ptr<WordWriter> writer(new WordWriter); // its block: off the stack
    open_words(*writer, file);
    for (Word word : words)
        put_word(*writer, word);
    // fwrite may only fill stdio's buffer, so a full disk can first show at fflush.
    return flush_words(*writer) && std::fflush(file) == 0 && !std::ferror(file);
}
