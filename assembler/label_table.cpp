#include "label_table.h"

#include <cstring>

namespace {

// The slot where `name` is, or the free slot where it would go; -1 when the
// name is too long to be a label. `length` receives the name's length.
int find_slot(const LabelTable &table, const char *name, int &length) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (length = 0; name[length] != '\0'; ++length) {
        if (length == LABEL_LENGTH_MAX) return -1;
        hash = (hash ^ static_cast<unsigned char>(name[length])) * 16777619u;
    }
    for (int slot = hash & (LABEL_SLOT_COUNT - 1);; slot = (slot + 1) & (LABEL_SLOT_COUNT - 1)) {
        int index = table.slots[slot];
        if (index < 0 || std::memcmp(table.labels[index].name, name, length + 1) == 0) return slot;
    }
}

} // namespace

void clear_labels(LabelTable &table) {
    table.count = 0;
    std::memset(table.slots, 0xFF, sizeof table.slots);
}

bool lookup_label(const LabelTable &table, const char *name, std::int16_t &address) {
    int length = 0;
    int slot = find_slot(table, name, length);
    if (slot < 0 || table.slots[slot] < 0) return false;
    address = table.labels[table.slots[slot]].address;
    return true;
}

bool define_label(LabelTable &table, const char *name, std::int16_t address, AssemblyError &error) {
    int length = 0;
    int slot = find_slot(table, name, length);
    if (slot >= 0 && table.slots[slot] >= 0) return fail(error, ERROR_DUPLICATE_LABEL, name);
    if (table.count == LABEL_LIMIT) return fail(error, ERROR_TOO_MANY_LABELS, name);
    if (slot < 0) return fail(error, ERROR_LABEL_TOO_LONG, name, LABEL_LENGTH_MAX);
    Label &label = table.labels[table.count];
    std::memcpy(label.name, name, length + 1);
    label.address = address;
    table.slots[slot] = static_cast<std::int16_t>(table.count++);
    return true;
}
