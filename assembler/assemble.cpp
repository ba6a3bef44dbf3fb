#include "assembler/assemble.h"

#include "assembler/label_table.h"
#include "assembler/listing.h"
#include "assembler/messages.h"
#include "assembler/pass_one.h"
#include "assembler/pass_two.h"
#include "assembler/warnings.h"
#include "assembler/where.h"
#include "assembler/word_writer.h"
#include "common/line_reader.h"

#include <memory>
#include <utility>

AssemblyResult assemble(const AssemblyOptions &options) {
    AssemblyResult result;
    std::FILE *source = options.source;
    const char *source_name = options.source_name.c_str();
    // Some hundred KiB: off the stack, one table a run.
    std::unique_ptr<LabelTable> table(new LabelTable);
    LabelTable &labels = *table;
    clear_labels(labels);
    AssemblyError error;
    LineReader reader;
    line_reader_open(reader, source);
    bool assembled = pass_one(reader, labels, error);
    if (assembled && std::ferror(source)) assembled = fail(error, ERROR_OPEN, source_name);
    std::string too_long; // the message, kept until it is made
    if (assembled && reader.too_long) {
        too_long = options.source_name + ": " + line_too_long_text(reader);
        assembled = fail(error, ERROR_LINE_TOO_LONG, too_long.c_str());
    }
    bool listable = false;
    long failing_line = 0;
    ListingWriter listing;
    listing.stream = options.listing_stream;
    if (assembled) {
        line_reader_rewind(reader);
        std::unique_ptr<WordWriter> writer; // its block: off the stack
        WordSink sink;
        if (options.machine_code != nullptr) {
            writer.reset(new WordWriter);
            open_words(*writer, options.machine_code);
            sink.writer = writer.get();
            sink.writer_name = options.machine_code_name.c_str();
        }
        if (options.machine_code == nullptr) sink.kept = &result.words;
        if (options.listing) sink.listing = &listing;
        assembled = pass_two(reader, labels, sink, error);
        // The listing ends where the machine code does: before the failing
        // line of the source, or after the label table.
        failing_line = assembled ? 0 : error.line;
        if (writer != nullptr) {
            bool written = flush_words(*writer) && std::fflush(options.machine_code) == 0 &&
                           !std::ferror(options.machine_code);
            if (assembled && std::ferror(source)) assembled = fail(error, ERROR_OPEN, source_name);
            if (assembled && !written)
                assembled = fail(error, ERROR_WRITE, options.machine_code_name.c_str());
        } else if (assembled && std::ferror(source)) {
            assembled = fail(error, ERROR_OPEN, source_name);
        }
        listable = options.listing && (assembled || failing_line > 0);
        if (listable && assembled) list_labels(listing, labels);
    }
    // What is gathered of a listing that is not given (an error of no line,
    // after the lines) is dropped; what went out already stays.
    end_listing(listing, listable);
    if (listing.stream == nullptr) result.listing = std::move(listing.text);
    result.assembled = assembled;
    if (!assembled) {
        result.error = error_message(error);
        result.error_line = error.line;
        if (options.where && error.line > 0)
            append_where(result.where, source, source_name, error, labels);
    } else if (options.where) {
        // Code that assembles but cannot be what was meant, said where the
        // location lines are.
        result.warning_count = append_warnings(result.warnings, source, source_name, labels);
    }
    return result;
}

std::string assembler_messages(const AssemblyResult &result) {
    if (result.assembled) return result.warnings;
    return result.error + "\n" + result.where;
}
