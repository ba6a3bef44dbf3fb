/*
 * Makes text fit to stand in HTML, JSON, CSV and links. The HTML, JSON and CSV forms pass through
 * clean_text first and then add their own escaping. url_segment leaves that step out and encodes
 * the raw bytes, so a link keeps the exact bytes of a name, valid UTF-8 or not.
 */
#include "grader/escape.h"

#include "common/html_text.h"
#include "common/json_string.h"

std::string clean_text(const std::string &text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // c_str() ends with a zero byte, so a form cut by the end stops there.
        auto n = static_cast<std::size_t>(
            utf8_character_length(reinterpret_cast<const unsigned char *>(text.c_str()) + at));
        unsigned char c = static_cast<unsigned char>(text[at]);
        // A length of 0 means no valid character starts here: one byte is replaced and skipped, so
        // the loop still moves on. A carriage return is replaced too.
        if (n == 0 || (n == 1 && ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F))) {
            out += REPLACEMENT_CHARACTER;
            at += n == 0 ? 1 : n;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}

std::string html_text(const std::string &text) { return escape_html(clean_text(text)); }

std::string json_string(const std::string &text) { return json_string(clean_text(text).c_str()); }

// A field a spreadsheet would take for a formula ("=HYPERLINK(...)", "+1+2",
// "@SUM", "-2+3"): it gets a leading apostrophe, which shows it as text.
bool reads_as_formula(const std::string &text) {
    if (text.empty()) return false;
    char c = text[0];
    if (c == '=' || c == '+' || c == '@' || c == '\t' || c == '\r') return true;
    if (c != '-' || text.size() == 1) return false;
    // A minus before nothing but digits and dots is a plain number: "-2.5" stays as it is, "-2+3"
    // does not.
    return text.find_first_not_of("0123456789.", 1) != std::string::npos;
}

std::string csv_field(const std::string &text) {
    std::string clean = clean_text(text);
    // The apostrophe goes on before the quoting, so that it lands inside the quotes: =A,B becomes
    // "'=A,B".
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
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, since a negative char would index outside hex; byte 0xC3 gives %C3.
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
