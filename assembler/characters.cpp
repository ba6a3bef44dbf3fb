/*
 * Finds the first character in a source line that would be misread as a letter of a word, names it
 * for a message and says what to do about it. The scan stops at the first byte outside the allowed
 * ASCII, decodes it as strict UTF-8 and looks the code point up in a fixed table; a byte that does
 * not decode is reported alone, by its value. The table's replacement travels in the result, and
 * the advice is worded by whether there is one. Locating a comment is a separate scan.
 */
#include "assembler/characters.h"

#include <cstdio>

namespace {

// The characters a document puts where a plain ASCII one was meant, and a few
// others seen in pasted sources.
struct KnownCharacter {
    long code_point;
    const char *name;
    const char *instead; // the plain character, or null
};
// A null replacement leads to the advice to delete the character; any other text is put as it
// stands into "type ... in its place".
constexpr KnownCharacter known[] = {
    {0x0B, "vertical tab", "a blank"},
    {0x0C, "form feed", "a blank"},
    {0x0D, "carriage return", nullptr},
    {0x7F, "delete", nullptr},
    {0xA0, "no-break space", "a blank"},
    {0xAD, "soft hyphen", nullptr},
    {0x2009, "thin space", "a blank"},
    {0x200B, "zero-width space", nullptr},
    {0x2010, "hyphen", "-"},
    {0x2011, "non-breaking hyphen", "-"},
    {0x2013, "en dash", "-"},
    {0x2014, "em dash", "-"},
    {0x2018, "left single quotation mark", nullptr},
    {0x2019, "right single quotation mark", nullptr},
    {0x201C, "left double quotation mark", nullptr},
    {0x201D, "right double quotation mark", nullptr},
    {0x202F, "narrow no-break space", "a blank"},
    {0x2212, "minus sign", "-"},
    {0x3000, "ideographic space", "a blank"},
    {0xFEFF, "byte order mark", nullptr},
};

bool continues(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `text` and its code point; 0 when the
// bytes there are no UTF-8.
long utf8_sequence(const unsigned char *text, long left, long &code_point) {
    // Leads 0xC0 and 0xC1 could begin only overlong two-byte forms, and leads above 0xF4 only
    // values past 0x10FFFF, so they are refused here.
    unsigned char lead = text[0];
    long bytes = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (bytes == 0 || bytes > left) return 0;
    // Keeps the lead byte's payload bits. For the en dash, E2 80 93, this gives 2; the loop then
    // makes 0x80 and 0x2013, six bits a byte.
    code_point = lead & (0x7F >> bytes);
    for (long i = 1; i < bytes; ++i) {
        if (!continues(text[i])) return 0;
        code_point = code_point << 6 | (text[i] & 0x3F);
    }
    bool shortest = bytes == 2 || (bytes == 3 && code_point >= 0x800) ||
                    (bytes == 4 && code_point >= 0x10000 && code_point <= 0x10FFFF);
    bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return shortest && !surrogate ? bytes : 0;
}

// Leaves `instead` as it was when the table has no row for the code point, so the caller passes it
// in as null.
std::string code_point_name(long code_point, const char *&instead) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", code_point);
    std::string name = text;
    for (const KnownCharacter &k : known) {
        if (k.code_point != code_point) continue;
        instead = k.instead;
        return name + " (" + k.name + ")";
    }
    if (code_point < 0x20) return name + " (a control character)";
    return name;
}

} // namespace

long comment_start(const char *line, long length) {
    for (long i = 0; i < length; ++i) {
        bool word_start = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t' || line[i - 1] == ',';
        // A '#' inside a word, as in `r3#x`, begins no comment.
        if (line[i] == '#' && word_start) return i;
    }
    return length;
}

OddCharacter find_odd_character(const char *text, long length) {
    OddCharacter odd;
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then compare
    // as negative.
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    for (long i = 0; i < length; ++i) {
        unsigned char c = bytes[i];
        if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\0') continue;
        odd.column = i;
        long code_point = c;
        odd.bytes = c < 0x80 ? 1 : utf8_sequence(bytes + i, length - i, code_point);
        if (odd.bytes == 0) {
            char name[48];
            std::snprintf(name, sizeof name, "the byte 0x%02x (no UTF-8)", c);
            odd.bytes = 1;
            odd.name = name;
        } else {
            odd.name = code_point_name(code_point, odd.instead);
        }
        return odd;
    }
    return odd;
}

std::string odd_character_advice(const OddCharacter &odd) {
    if (odd.instead != nullptr)
        return std::string("pasted from a document? type ") + odd.instead + " in its place";
    return "pasted from a document? delete it, or type the text again in plain ASCII";
}
