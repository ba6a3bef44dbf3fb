/*
 * Reads an assembly listing back into source lines, machine words and labels, and answers lookups
 * on them. Numbered source rows come first, then an empty line, then label rows. Every row is
 * checked against what was read before it, so line numbers and addresses can serve as plain
 * indexes in the lookups. read_listing does the parsing; read_listing_file wraps it and turns each
 * way of failing into a text, empty on success.
 */
#include "common/listing_reader.h"

#include "common/scan_hex.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t HEX_WIDTH = 4;
// As wide as what stands before the source text in a row with a word: gap, address, gap, word,
// gap, or 2 + 4 + 2 + 4 + 2 = 14.
constexpr char NO_WORD_COLUMNS[] = "              "; // address and word, blank
constexpr std::size_t NO_WORD_WIDTH = sizeof NO_WORD_COLUMNS - 1;

// Four hexadecimal digits at `text`, moving past them.
bool take_hex4(const char *&text, const char *end, int &value) {
    if (end - text < static_cast<long>(HEX_WIDTH)) return false;
    char digits[HEX_WIDTH + 1] = {};
    std::memcpy(digits, text, HEX_WIDTH);
    std::uint64_t number = 0;
    // A zero byte among the four would end `digits` early, so its length is checked too.
    if (std::strlen(digits) != HEX_WIDTH || !scan_hex_exactly(digits, number)) return false;
    value = static_cast<int>(number);
    text += HEX_WIDTH;
    return true;
}

// Takes exactly two blanks; a third stays with what follows, which keeps the indentation of source
// text.
bool take_gap(const char *&text, const char *end) {
    if (end - text < 2 || text[0] != ' ' || text[1] != ' ') return false;
    text += 2;
    return true;
}

bool all_blanks(const char *text, const char *end) {
    for (; text < end; ++text)
        if (*text != ' ') return false;
    return true;
}

// A row of the source part: a new line, numbered next, or a further word of
// the line before.
bool read_row(const char *text, const char *end, Listing &listing) {
    while (text < end && *text == ' ')
        ++text;
    long number = 0;
    const char *digits = text;
    // At most nine digits are taken, so `number` cannot overflow; a tenth stays in the text and
    // fails the checks below.
    for (; text < end && *text >= '0' && *text <= '9' && text - digits < 9; ++text)
        number = number * 10 + (*text - '0');
    if (text == digits) return false;
    long next_line = static_cast<long>(listing.lines.size()) + 1;
    // With 4 lines read, 5 starts a new line, 4 can only add a word to the last one, and any other
    // number is refused.
    bool new_line = number == next_line;
    // A further word of a line that made one already.
    bool further = !new_line && number == next_line - 1 && !listing.words.empty() &&
                   listing.words.back().line == number;
    if (!new_line && !further) return false;

    std::size_t rest = static_cast<std::size_t>(end - text);
    // Trailing blanks may have been cut, so anything from none to the full width counts as blank.
    if (new_line && rest <= NO_WORD_WIDTH && all_blanks(text, end)) { // a blank source line
        listing.lines.emplace_back();
        return true;
    }
    if (new_line && rest > NO_WORD_WIDTH &&
        std::memcmp(text, NO_WORD_COLUMNS, NO_WORD_WIDTH) == 0) {
        listing.lines.emplace_back(text + NO_WORD_WIDTH, end);
        return true;
    }
    int address = 0, word = 0;
    // Each step moves `text` on for the next one, so their order is the order of the columns.
    if (!take_gap(text, end) || !take_hex4(text, end, address) || !take_gap(text, end) ||
        !take_hex4(text, end, word))
        return false;
    // Addresses must count up from 0 without a hole, which lets listing_line_of index `words` by
    // address. They have four digits, so after FFFF comes 0000.
    if (address != static_cast<int>(listing.words.size() & 0xFFFF)) return false;
    if (further) {
        // A further word's row ends at the word, since the source text stood in the line's first
        // row.
        if (text != end) return false;
    } else {
        if (!take_gap(text, end)) return false;
        listing.lines.emplace_back(text, end);
    }
    listing.words.push_back(ListingWord{word, number});
    return true;
}

bool read_label(const char *text, const char *end, Listing &listing) {
    int address = 0;
    // The rest of the row is the name: "0010  loop" gives "loop" at address 16.
    if (!take_hex4(text, end, address) || !take_gap(text, end)) return false;
    listing.labels.push_back(ListingLabel{std::string(text, end), address});
    return true;
}

} // namespace

std::string listing_limit_text(std::size_t limit) { return std::to_string(limit >> 20) + " MiB"; }

bool read_listing(LineReader &reader, Listing &listing, long &bad_line, std::size_t limit) {
    listing = Listing{};
    bool in_labels = false;
    long number = 0;
    std::size_t length = 0, kept = 0;
    while (char *line = read_line(reader, &length)) {
        // Counts the bytes read, line feeds included, so the limit bounds the text and not the
        // memory it takes once parsed.
        kept += length;
        if (kept > limit) {
            listing = Listing{}; // its memory goes back at once
            // Rows count from 1, so 0 tells the caller that the limit was passed and not that a
            // row was bad.
            bad_line = 0;
            return false;
        }
        ++number;
        const char *end = line + length;
        if (end > line && end[-1] == '\n') --end;
        bool read = true;
        // The first empty line switches to labels for good. A blank source line still carries its
        // number, so it is not mistaken for the switch, and a second empty line is refused as a
        // label.
        if (in_labels)
            read = read_label(line, end, listing);
        else if (end == line)
            in_labels = true;
        else
            read = read_row(line, end, listing);
        if (!read) {
            // The rows before the bad one stay in `listing`.
            bad_line = number;
            return false;
        }
    }
    // A read error or an overlong line also ends the loop and arrives here, so the caller must
    // look at the reader's `error` and `too_long` as well.
    return true;
}

std::string read_listing_file(const char *name, Listing &listing, std::size_t limit) {
    std::FILE *file = std::fopen(name, "r");
    if (file == nullptr) return std::string("cannot be read: ") + std::strerror(errno);
    LineReader reader;
    line_reader_open(reader, file);
    long bad_line = 0;
    bool read = false, held = true;
    try {
        read = read_listing(reader, listing, bad_line, limit);
    } catch (...) { // std::bad_alloc, the one thing reading throws
        // Kept in this module: the caller gets the reason, as for any listing refused.
        held = false;
    }
    // What was read before memory ran out is incomplete, so it is dropped.
    if (!held) listing = Listing{};
    std::fclose(file);
    // Tested first: an exception leaves `read` false and `bad_line` 0, which below would pass for
    // a listing over the limit.
    if (!held) return "is more than the memory allowed can hold";
    if (reader.error != 0) return read_error_text(reader);
    if (reader.too_long) return line_too_long_text(reader);
    if (!read && bad_line == 0)
        return "is longer than " + listing_limit_text(limit) + ", more than a listing may be";
    if (!read) return "line " + std::to_string(bad_line) + " is not a row of a listing";
    return "";
}

// Lines count from 1, so 0 stands for an address without a word.
long listing_line_of(const Listing &listing, long address) {
    if (address < 0 || address >= static_cast<long>(listing.words.size())) return 0;
    return listing.words[address].line;
}

// The pointer leads into `listing` and holds only while its lines stay unchanged.
const char *listing_text_of(const Listing &listing, long line) {
    if (line < 1 || line > static_cast<long>(listing.lines.size())) return nullptr;
    return listing.lines[line - 1].c_str();
}

std::string trimmed_line_text(const Listing &listing, long line) {
    const char *text = listing_text_of(listing, line);
    if (text == nullptr) return "";
    std::string trimmed = text;
    std::size_t first = trimmed.find_first_not_of(" \t");
    // A line of blanks alone has no first character to cut from.
    if (first == std::string::npos) return "";
    return trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
}

std::string listing_line_note(const Listing &listing, long address) {
    long line = listing_line_of(listing, address);
    if (line == 0) return "";
    return "line " + std::to_string(line) + ": " + trimmed_line_text(listing, line);
}

// The first label of that name wins, and the pointer holds only while the labels stay unchanged.
const ListingLabel *listing_label(const Listing &listing, const char *name) {
    for (const ListingLabel &label : listing.labels)
        if (label.name == name) return &label;
    return nullptr;
}
