#include "driver.h"

#include "label_table.h"
#include "line_reader.h"
#include "messages.h"
#include "pass_one.h"
#include "pass_two.h"
#include "same_file.h"
#include "word_writer.h"

namespace {

// Large enough to live outside the stack; reset by every run.
LabelTable labels;
WordWriter words;

// A failure of the command line or the files: its message, and status 1.
int report(ErrorKind kind, const char *name) {
    AssemblyError error;
    fail(error, kind, name);
    print_error(stderr, error);
    return 1;
}

bool readable_and_seekable(std::FILE *file) {
    std::getc(file);
    return !std::ferror(file) && std::fseek(file, 0, SEEK_SET) == 0;
}

} // namespace

int assemble(std::FILE *source, const char *source_name, std::FILE *output, const char *output_name,
             std::FILE *messages) {
    AssemblyError error;
    LineReader reader;
    line_reader_open(reader, source);
    clear_labels(labels);
    bool assembled = pass_one(reader, labels, error);
    if (assembled && std::ferror(source)) assembled = fail(error, ERROR_OPEN, source_name);
    if (assembled) {
        line_reader_rewind(reader);
        open_words(words, output);
        assembled = pass_two(reader, labels, words, output_name, error);
        // What pass two made before an error stays in the file.
        bool written = flush_words(words) && std::fflush(output) == 0 && !std::ferror(output);
        if (assembled && std::ferror(source)) assembled = fail(error, ERROR_OPEN, source_name);
        if (assembled && !written) assembled = fail(error, ERROR_WRITE, output_name);
    }
    if (assembled) return 0;
    print_error(messages, error);
    return 1;
}

int assembler_main(int argc, char **argv) {
    if (argc != 3) return report(ERROR_USAGE, argc > 0 ? argv[0] : "assembler");
    const char *source_name = argv[1];
    const char *output_name = argv[2];
    std::FILE *source = std::fopen(source_name, "r");
    // Pass two reads the source again, so it must be a file that can be rewound;
    // and a name that opens but cannot be read (a folder) is found out here,
    // before the machine-code file is touched.
    if (source != nullptr && !readable_and_seekable(source)) {
        std::fclose(source);
        source = nullptr;
    }
    if (source == nullptr) return report(ERROR_OPEN, source_name);
    std::FILE *output =
        is_same_file(source_name, output_name) ? nullptr : std::fopen(output_name, "w");
    if (output == nullptr) {
        std::fclose(source);
        return report(ERROR_OPEN, output_name);
    }
    int status = assemble(source, source_name, output, output_name, stderr);
    std::fclose(source);
    if (std::fclose(output) != 0 && status == 0) status = report(ERROR_WRITE, output_name);
    return status;
}
