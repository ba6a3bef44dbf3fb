/*
 * Hands the gathered block to fwrite in one call; after a short write, later blocks are dropped
 * but still emptied, so put_word keeps its room.
 */
#include "word_writer.h"

void open_words(WordWriter &writer, std::FILE *file) {
    writer.file = file;
    writer.failed = false;
    writer.used = 0;
}

bool flush_words(WordWriter &writer) {
    if (writer.used > 0 && !writer.failed &&
        std::fwrite(writer.block, 1, writer.used, writer.file) != writer.used)
        writer.failed = true;
    writer.used = 0;
    return !writer.failed;
}
