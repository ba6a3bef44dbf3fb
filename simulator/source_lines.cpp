#include "source_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string hex4(Word word) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(word));
    return text;
}

std::string belonging_problem(const Listing &listing, const Machine &loaded, const char *hex_name) {
    std::string problem = std::string("does not belong to ") + hex_name + ": ";
    long listed = static_cast<long>(listing.words.size());
    for (long a = 0; a < listed && a < loaded.length; ++a) {
        if (listing.words[a].word != loaded.memory[a])
            return problem + "it lists " + hex4(listing.words[a].word) + " at " + hex4(a) +
                   " (line " + std::to_string(listing.words[a].line) + "), where " + hex_name +
                   " holds " + hex4(loaded.memory[a]);
    }
    if (listed != loaded.length)
        return problem + "it lists " + std::to_string(listed) + " words, " + hex_name + " holds " +
               std::to_string(loaded.length);
    return "";
}

} // namespace

std::string read_source_lines(const char *name, const Machine &loaded, const char *hex_name,
                              Listing &listing) {
    std::FILE *file = std::fopen(name, "r");
    if (file == nullptr) return std::string("cannot be read: ") + std::strerror(errno);
    LineReader reader;
    line_reader_open(reader, file);
    long bad_line = 0;
    bool read = read_listing(reader, listing, bad_line);
    bool failed = std::ferror(file) != 0;
    int saved = errno;
    std::fclose(file);
    if (failed) return std::string("cannot be read: ") + std::strerror(saved);
    if (!read) return "line " + std::to_string(bad_line) + " is not a row of a listing";
    return belonging_problem(listing, loaded, hex_name);
}

long source_line_of(const Listing *listing, long pc) {
    return listing != nullptr ? listing_line_of(*listing, pc) : 0;
}

std::string trimmed_line_text(const Listing &listing, long line) {
    const char *text = listing_text_of(listing, line);
    if (text == nullptr) return "";
    std::string trimmed = text;
    std::size_t first = trimmed.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
}

std::string source_line_note(const Listing *listing, long pc) {
    long line = source_line_of(listing, pc);
    if (line == 0) return "";
    return "line " + std::to_string(line) + ": " + trimmed_line_text(*listing, line);
}
