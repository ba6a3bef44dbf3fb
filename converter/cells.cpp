#include "cells.h"

void append_escaped(std::string &html, const char *text) {
    const char *run = text; // start of the text not yet appended
    const char *p = text;
    for (; *p != '\0'; ++p) {
        const char *entity = nullptr;
        switch (*p) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        default: continue;
        }
        html.append(run, p - run);
        html += entity;
        run = p + 1;
    }
    html.append(run, p - run);
}

void append_generic_cell(std::string &row, const char *field) {
    row += "<TD>";
    append_escaped(row, field);
}
