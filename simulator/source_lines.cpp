/*
 * Reads an assembler listing, compares it word by word with the loaded machine code and answers
 * source-line lookups by pc. A read problem is returned at once; the comparison runs only on a
 * listing that was read. The lookups accept a null listing and then give 0 or an empty note.
 */
#include "simulator/source_lines.h"

#include "common/text_layout.h"

namespace {

std::string hex4(Word word) {
    char text[16];
    *put_hex(text, hex(word), 4) = '\0'; // "%04x"
    return text;
}

std::string belonging_problem(const Listing &listing, const Machine &loaded, const char *hex_name,
                              const WordsBeyond &beyond) {
    std::string problem = std::string("does not belong to ") + hex_name + ": ";
    long listed = static_cast<long>(listing.words.size());
    long held = loaded.length + beyond.count; // the file's words, past memory too
    // Stops at the shorter of the two, so neither is read past its end: 2 listed words against 3
    // loaded ones compare 2, and the count check below reports the difference.
    for (long a = 0; a < listed && a < loaded.length; ++a) {
        if (listing.words[a].word != loaded.memory[a])
            return problem + "it lists " + hex4(listing.words[a].word) + " at " + hex4(a) +
                   " (line " + std::to_string(listing.words[a].line) + "), where " + hex_name +
                   " holds " + hex4(loaded.memory[a]);
    }
    if (listed != held)
        return problem + "it lists " + std::to_string(listed) + " words, " + hex_name + " holds " +
               std::to_string(held);
    // The counts are equal here, so the listing runs past memory exactly as far as the file does.
    WordsBeyond listed_beyond;
    for (long a = loaded.length; a < listed; ++a)
        add_word_beyond(listed_beyond, listing.words[a].word);
    // Only hashes are compared, so the message can name no single address that differs.
    if (listed_beyond.hash != beyond.hash)
        return problem + "from " + hex4(static_cast<Word>(loaded.length)) +
               " on, past memory, it lists other words than " + hex_name + " holds";
    return "";
}

} // namespace

std::string read_source_lines(const char *name, const Machine &loaded, const char *hex_name,
                              Listing &listing, const WordsBeyond *beyond) {
    std::string problem = read_listing_file(name, listing);
    return problem.empty() ? belonging_problem(listing, loaded, hex_name,
                                               beyond != nullptr ? *beyond : WordsBeyond{})
                           : problem;
}

long source_line_of(const Listing *listing, long pc) {
    return listing != nullptr ? listing_line_of(*listing, pc) : 0;
}

std::string source_line_note(const Listing *listing, long pc) {
    return listing != nullptr ? listing_line_note(*listing, pc) : "";
}
