/*
 * Formats in one pass when the text fits a stack buffer, and in a second pass inside the string
 * when it does not.
 */
#include "common/append_format.h"

#include <cstdarg>
#include <cstdio>

int append_format(std::string &text, const char *format, ...) {
    char small[256];
    std::va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf uses up `arguments`, so a second pass needs its own copy.
    std::va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return 0;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        text.append(small, static_cast<std::size_t>(length));
    } else {
        // Longer than the small buffer: formatted again, straight into place.
        std::size_t at = text.size();
        // One byte extra for vsnprintf's terminating zero, cut off again below.
        text.resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[at], static_cast<std::size_t>(length) + 1, format, again);
        text.resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
    return length;
}
