#include "converter/cells.h"

namespace {

constexpr std::size_t ESCAPE_CHUNK = 1024; // characters escaped per room check
constexpr std::size_t LONGEST_ENTITY = sizeof "&amp;" - 1;

// The characters the escaping loop stops at: the end of the text and the
// three that are written as entities.
struct StopTable {
    bool stops[256];
    constexpr StopTable() : stops() {
        stops[0] = stops[unsigned('&')] = stops[unsigned('<')] = stops[unsigned('>')] = true;
    }
};
constexpr StopTable stop_table;

} // namespace

void html_escaped(HtmlOut &out, const char *text) {
    for (;;) {
        char *p = html_room(out, ESCAPE_CHUNK * LONGEST_ENTITY);
        for (std::size_t i = 0; i < ESCAPE_CHUNK; ++i) {
            char c = *text++;
            if (!stop_table.stops[static_cast<unsigned char>(c)]) {
                *p++ = c;
                continue;
            }
            switch (c) {
            case '&': p = put_text(p, "&amp;"); break;
            case '<': p = put_text(p, "&lt;"); break;
            case '>': p = put_text(p, "&gt;"); break;
            default: html_advance(out, p); return; // the end of the text
            }
        }
        html_advance(out, p);
    }
}

void generic_cell(HtmlOut &out, const char *field) {
    html_advance(out, put_text(html_room(out, 4), "<TD>"));
    html_escaped(out, field);
}
