#include "common/split_field.h"

char *split_field(char *text, char delimiter) {
    if (text == nullptr) return nullptr;
    // Most characters lie above the delimiter, the quote and the zero alike
    // (digits, letters): one comparison passes each of them over.
    unsigned char above = static_cast<unsigned char>(delimiter);
    if (above < '"') above = '"';
    for (char *p = text;; ++p) {
        if (static_cast<unsigned char>(*p) > above) continue;
        if (*p == '\0') return nullptr;
        if (*p == delimiter) {
            *p = '\0';
            return p + 1;
        }
        if (*p == '"') {
            // Delimiters inside quotes do not count; an unclosed quote ends the split.
            do {
                ++p;
                if (*p == '\0') return nullptr;
            } while (*p != '"');
        }
    }
}
