// The label table: every label of the source with the address it stands for.
//
// Pass one defines the labels in source order; pass two looks them up. The
// table holds at most LABEL_LIMIT labels of at most LABEL_LENGTH_MAX
// characters, each with the address of its one definition, and remembers the
// order of definition. It is a hash table (open addressing with linear probing
// over a fixed power-of-two slot array, never more than 62 % full) whose slots
// hold the name and the address themselves, so a look-up touches one slot in
// the common case and a source with thousands of labels assembles in linear
// time.
//
// Whether a name is defined is answered apart from its address: any 16-bit
// address, negative ones included, is a valid label value. The empty name (a
// lone colon) is a label like any other, though no operand can name it.
#ifndef ASSEMBLER_LABEL_TABLE_H
#define ASSEMBLER_LABEL_TABLE_H

#include "assembler/messages.h"

#include <cstdint>

constexpr int LABEL_LIMIT = 10000;
constexpr int LABEL_LENGTH_MAX = 15;
constexpr int LABEL_SLOT_COUNT = 16384; // power of two, well above LABEL_LIMIT

// A name packed into two 64-bit words, its characters in order from the low
// byte up and zeros after them.
struct LabelKey {
    std::uint64_t word[2];
};

struct LabelSlot {
    LabelKey key;
    std::int16_t address;
    bool used;
    int line; // of the definition in the source, for messages
};

struct LabelTable {
    int count = 0;
    LabelSlot slots[LABEL_SLOT_COUNT];
    std::int16_t defined[LABEL_LIMIT]; // the slot of each label, in definition order
};

// Empties the table; call before the first use.
void clear_labels(LabelTable &table);

// True when `name` is defined; `address` then receives its address.
bool lookup_label(const LabelTable &table, const char *name, std::int16_t &address);

// Defines `name` at `address`. Fails when the name is already defined, when
// the table is full, or when the name is too long, in that order of checks.
// `line` is the source line of the definition.
bool define_label(LabelTable &table, const char *name, std::int16_t address, AssemblyError &error,
                  int line = 0);

// The name of the n-th label defined (from 0), into `name`.
void label_name(const LabelTable &table, int n, char (&name)[LABEL_LENGTH_MAX + 1]);

// The source line of the n-th label's definition.
int label_line(const LabelTable &table, int n);

// The source line where `name` is defined, or 0 when it is not.
int label_line(const LabelTable &table, const char *name);

#endif
