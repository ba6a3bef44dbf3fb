// The label table: every label of the source with the address it stands for.
//
// Pass one defines the labels in source order; pass two looks them up. The
// table holds at most LABEL_LIMIT labels of at most LABEL_LENGTH_MAX
// characters, kept in definition order, each with the address of its one
// definition. Look-ups go through a hash index (open addressing with linear
// probing over a fixed power-of-two slot array, never more than 62 % full),
// so a source with thousands of labels assembles in linear time.
//
// Whether a name is defined is answered apart from its address: any 16-bit
// address, negative ones included, is a valid label value. The empty name (a
// lone colon) is a label like any other, though no operand can name it.
#ifndef ASSEMBLER_LABEL_TABLE_H
#define ASSEMBLER_LABEL_TABLE_H

#include "messages.h"

#include <cstdint>

constexpr int LABEL_LIMIT = 10000;
constexpr int LABEL_LENGTH_MAX = 15;
constexpr int LABEL_SLOT_COUNT = 16384; // power of two, well above LABEL_LIMIT

struct Label {
    char name[LABEL_LENGTH_MAX + 1];
    std::int16_t address;
};

struct LabelTable {
    int count = 0;
    Label labels[LABEL_LIMIT];            // in definition order
    std::int16_t slots[LABEL_SLOT_COUNT]; // index into labels, -1 when free
};

// Empties the table; call before the first use.
void clear_labels(LabelTable &table);

// True when `name` is defined; `address` then receives its address.
bool lookup_label(const LabelTable &table, const char *name, std::int16_t &address);

// Defines `name` at `address`. Fails when the name is already defined, when
// the table is full, or when the name is too long, in that order of checks.
bool define_label(LabelTable &table, const char *name, std::int16_t address, AssemblyError &error);

#endif
