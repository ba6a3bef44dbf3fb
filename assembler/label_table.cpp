#include "assembler/label_table.h"

namespace {

constexpr int SLOT_BITS = 14;
static_assert(LABEL_SLOT_COUNT == 1 << SLOT_BITS, "the slot count is a power of two");

// False when `name` is too long to be a label. The key is built in registers,
// without a byte-wise store that a wide load would then wait for.
bool make_key(const char *name, LabelKey &key) {
    key = LabelKey{{0, 0}};
    for (int i = 0; name[i] != '\0'; ++i) {
        if (i == LABEL_LENGTH_MAX) return false;
        // Character i goes to byte i % 8 of its word: "ab" gives 0x6261 in word[0], and the ninth
        // character starts word[1].
        key.word[i / 8] |= std::uint64_t{static_cast<unsigned char>(name[i])} << (i % 8 * 8);
    }
    return true;
}

int home_slot(const LabelKey &key) {
    std::uint64_t mixed = (key.word[0] * 0x9E3779B97F4A7C15u) ^ (key.word[1] * 0xC2B2AE3D27D4EB4Fu);
    return static_cast<int>((mixed ^ (mixed >> 32)) * 0x9E3779B97F4A7C15u >> (64 - SLOT_BITS));
}

// The slot holding `key`, or the free slot where it would go.
int find_slot(const LabelTable &table, const LabelKey &key) {
    // Ends because LABEL_LIMIT leaves slots free; after slot 16383 the mask wraps to 0.
    for (int slot = home_slot(key);; slot = (slot + 1) & (LABEL_SLOT_COUNT - 1)) {
        const LabelSlot &held = table.slots[slot];
        if (!held.used || (held.key.word[0] == key.word[0] && held.key.word[1] == key.word[1]))
            return slot;
    }
}

} // namespace

void clear_labels(LabelTable &table) {
    table.count = 0;
    // Old keys may stay, since a key is compared only where used is set.
    for (LabelSlot &slot : table.slots)
        slot.used = false;
}

bool lookup_label(const LabelTable &table, const char *name, std::int16_t &address) {
    LabelKey key;
    if (!make_key(name, key)) return false;
    const LabelSlot &slot = table.slots[find_slot(table, key)];
    if (!slot.used) return false;
    address = slot.address;
    return true;
}

bool define_label(LabelTable &table, const char *name, std::int16_t address, AssemblyError &error,
                  int line) {
    // An empty label (a lone colon) is never entered, so never found and never a duplicate.
    if (name[0] == '\0') return true;
    LabelKey key;
    bool fits = make_key(name, key);
    int slot = fits ? find_slot(table, key) : -1;
    if (fits && table.slots[slot].used) return fail(error, ERROR_DUPLICATE_LABEL, name);
    if (table.count == LABEL_LIMIT) return fail(error, ERROR_TOO_MANY_LABELS, name);
    if (!fits) return fail(error, ERROR_LABEL_TOO_LONG, name, LABEL_LENGTH_MAX);
    table.slots[slot] = LabelSlot{key, address, true, line};
    table.defined[table.count++] = static_cast<std::int16_t>(slot);
    return true;
}

void label_name(const LabelTable &table, int n, char (&name)[LABEL_LENGTH_MAX + 1]) {
    const LabelKey &key = table.slots[table.defined[n]].key;
    // A key holds at most 15 characters, so the sixteenth byte copied is the terminating zero.
    for (int i = 0; i <= LABEL_LENGTH_MAX; ++i)
        name[i] = static_cast<char>(key.word[i / 8] >> (i % 8 * 8));
}

int label_line(const LabelTable &table, int n) { return table.slots[table.defined[n]].line; }

int label_line(const LabelTable &table, const char *name) {
    LabelKey key;
    if (!make_key(name, key)) return 0;
    const LabelSlot &slot = table.slots[find_slot(table, key)];
    return slot.used ? slot.line : 0;
}
