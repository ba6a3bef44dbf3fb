#include "escape.h"

#include "html_text.h"

#include <cstdio>

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8_length(const std::string &text, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || at + n > text.size()) return 0;
    unsigned long code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next >> 6) != 2) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

} // namespace

std::string clean_text(const std::string &text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = utf8_length(text, at);
        unsigned char c = static_cast<unsigned char>(text[at]);
        if (n == 0 || (n == 1 && ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F))) {
            out += REPLACEMENT;
            at += n == 0 ? 1 : n;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}

std::string html_text(const std::string &text) { return escape_html(clean_text(text)); }

std::string json_string(const std::string &text) {
    std::string out = "\"";
    for (char c : clean_text(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A field a spreadsheet would take for a formula ("=HYPERLINK(...)", "+1+2",
// "@SUM", "-2+3"): it gets a leading apostrophe, which shows it as text.
bool reads_as_formula(const std::string &text) {
    if (text.empty()) return false;
    char c = text[0];
    if (c == '=' || c == '+' || c == '@' || c == '\t' || c == '\r') return true;
    if (c != '-' || text.size() == 1) return false;
    return text.find_first_not_of("0123456789.", 1) != std::string::npos;
}

std::string csv_field(const std::string &text) {
    std::string clean = clean_text(text);
    if (reads_as_formula(clean)) clean = "'" + clean;
    bool quoted = clean.find_first_of(",\"\n\r") != std::string::npos ||
                  (!clean.empty() && (clean.front() == ' ' || clean.back() == ' '));
    if (!quoted) return clean;
    std::string out = "\"";
    for (char c : clean) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string url_segment(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                     b == '-' || b == '.' || b == '_' || b == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}
