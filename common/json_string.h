// A text as a JSON string, valid whatever bytes the text holds.
#ifndef COMMON_JSON_STRING_H
#define COMMON_JSON_STRING_H

#include <cstdio>
#include <string>

// The length of the valid UTF-8 character at `s` (1 for ASCII, 2 to 4 bytes
// otherwise), or 0 when the bytes there are none: a stray continuation byte,
// a cut or overlong form, a surrogate, a code point above U+10FFFF. `s` ends
// with a zero byte, which is no continuation, so a cut form stops there.
int utf8_character_length(const unsigned char *s);

// U+FFFD, the replacement character, in UTF-8: what stands for a byte that
// is no UTF-8, where a text must be valid.
constexpr char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";

// `text` between double quotes: '"' and '\' escaped with a backslash,
// control characters (and DEL) as \u00XX, valid UTF-8 as it stands, and each
// byte that is not part of a valid UTF-8 character (a file name in Latin-1,
// random bytes) as U+FFFD, the replacement character, so strict parsers
// accept it. The pieces go to `put(const char *bytes, std::size_t length)`.
template <typename Put> void put_json_string(const char *text, Put put) {
    put("\"", 1);
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    while (*s != '\0') {
        unsigned char c = *s;
        int length = utf8_character_length(s);
        if (c == '"' || c == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(c)};
            put(escaped, 2);
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            int n = std::snprintf(code, sizeof code, "\\u%04x", c);
            put(code, static_cast<std::size_t>(n));
        } else if (length == 0) {
            put(REPLACEMENT_CHARACTER, sizeof REPLACEMENT_CHARACTER - 1);
        } else {
            put(reinterpret_cast<const char *>(s), static_cast<std::size_t>(length));
        }
        s += length == 0 ? 1 : length;
    }
    put("\"", 1);
}

void write_json_string(std::FILE *out, const char *text);
// The same as a string, quotes included.
std::string json_string(const char *text);

#endif
