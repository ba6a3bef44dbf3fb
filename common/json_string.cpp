/*
 * Checks UTF-8 characters by their lead byte, and sends the pieces put_json_string makes to a
 * stream or a string.
 */
#include "common/json_string.h"

int utf8_character_length(const unsigned char *s) {
    auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    unsigned char c = s[0];
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return continues(s[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range narrows for two leads: E0 80 80 would be overlong, and ED A0 80
        // a surrogate.
        unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return s[1] >= low && s[1] <= high && continues(s[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        // Each byte is read only once the one before it has passed, so reading stops at the
        // closing zero.
        return s[1] >= low && s[1] <= high && continues(s[2]) && continues(s[3]) ? 4 : 0;
    }
    return 0;
}

void write_json_string(std::FILE *out, const char *text) {
    put_json_string(
        text, [out](const char *bytes, std::size_t length) { std::fwrite(bytes, 1, length, out); });
}

std::string json_string(const char *text) {
    std::string quoted;
    put_json_string(
        text, [&quoted](const char *bytes, std::size_t length) { quoted.append(bytes, length); });
    return quoted;
}
