#include "json_string.h"

namespace {

// The length of the valid UTF-8 character at `s` (2 to 4 bytes), or 0 when
// the bytes there are none: a stray continuation byte, a cut or overlong
// form, a surrogate, a code point above U+10FFFF.
int character_length(const unsigned char *s) {
    auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    unsigned char c = s[0];
    if (c >= 0xC2 && c <= 0xDF) return continues(s[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        return s[1] >= low && s[1] <= high && continues(s[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return s[1] >= low && s[1] <= high && continues(s[2]) && continues(s[3]) ? 4 : 0;
    }
    return 0;
}

} // namespace

void write_json_string(std::FILE *out, const char *text) {
    std::fputc('"', out);
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    while (*s != '\0') {
        unsigned char c = *s;
        if (c < 0x80) {
            if (c == '"' || c == '\\')
                std::fprintf(out, "\\%c", c);
            else if (c < 0x20 || c == 0x7F)
                std::fprintf(out, "\\u%04x", c);
            else
                std::fputc(c, out);
            ++s;
            continue;
        }
        int length = character_length(s); // stops at the terminating zero: it is no continuation
        if (length == 0) {
            std::fputs("\xEF\xBF\xBD", out); // U+FFFD
            ++s;
            continue;
        }
        std::fwrite(s, 1, static_cast<std::size_t>(length), out);
        s += length;
    }
    std::fputc('"', out);
}
