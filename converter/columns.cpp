/*
 * Finds the role for each declared name through a table of member pointers and records the
 * column's number there.
 */
#include "converter/columns.h"

#include <cstring>

namespace {

struct Role {
    const char *name;
    ColumnIndex Columns::*column;
};

const Role roles[] = {
    {"ncycles", &Columns::ncycles_col}, {"ID", &Columns::id_col},       {"IF", &Columns::if_col},
    {"EX", &Columns::ex_col},           {"state", &Columns::state_col},
};

} // namespace

void add_column(Columns &columns, const char *name) {
    for (const Role &role : roles) {
        if (std::strcmp(name, role.name) == 0) columns.*role.column = columns.count;
    }
    // Unmatched names count too, which keeps later column numbers right.
    ++columns.count;
}
