#include "common/shown_text.h"

#include <cstring>

std::string shown_text(const char *text) {
    std::size_t length = std::strlen(text);
    if (length <= SHOWN_LIMIT) return text;
    std::size_t cut = SHOWN_LIMIT;
    // Back to the first byte of the character the limit falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text, cut) + "…";
}
