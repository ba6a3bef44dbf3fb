#include "split_field.h"

char *split_field(char *text, char delimiter) {
    if (text == nullptr) return nullptr;
    for (char *p = text; *p != '\0'; ++p) {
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
    return nullptr;
}
