// The output signals a table file declares: the columns after the time.
//
// Every name on an OUTPUTS line is one column, numbered from 0 in file order.
// Rows are written without looking at the names; what is read later is only
// which columns carry the processor's five known signals. So the list keeps
// the count and those five columns, not the names, and a header of any width
// fits in it.
#ifndef CONVERTER_COLUMNS_H
#define CONVERTER_COLUMNS_H

using ColumnIndex = long long;

struct Columns {
    ColumnIndex count = 0;
    // Each role's column, or -1 when no column is named for it.
    ColumnIndex if_col = -1;      // "IF": the fetch stage register
    ColumnIndex id_col = -1;      // "ID": the decode stage register
    ColumnIndex ex_col = -1;      // "EX": the execute stage register
    ColumnIndex ncycles_col = -1; // "ncycles": the cycle counter
    ColumnIndex state_col = -1;   // "state": the control state
};

// Appends the column `name`. A name equal (case-sensitively) to a role's
// takes that role; of two columns with the same name the later one keeps it.
void add_column(Columns &columns, const char *name);

#endif
