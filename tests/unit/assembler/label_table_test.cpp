/*
 * Checks the label table through its C-style calls: define_label and lookup_label report success
 * by their return value, with the address or the error passed back through a reference. Each test
 * starts from a fresh table made by empty_table, fills it, and then checks what is found, what is
 * refused and which error is given when several would apply.
 */
#include "assembler/label_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The table lives on the heap, as it has room for ten thousand labels, and is cleared before the
// first define or lookup.
std::unique_ptr<LabelTable> empty_table() {
    auto table = std::make_unique<LabelTable>();
    clear_labels(*table);
    return table;
}

} // namespace

TEST(LabelTable, FindsWhatWasDefinedAndOnlyThat) {
    auto table = empty_table();
    AssemblyError error;
    ASSERT_TRUE(define_label(*table, "loop", 4, error));
    ASSERT_TRUE(define_label(*table, "back", -1, error)); // a valid address like any other
    ASSERT_TRUE(define_label(*table, "", 9, error));      // the lone colon
    ASSERT_TRUE(define_label(*table, "exactly15chars_", 7, error));
    ASSERT_TRUE(define_label(*table, "after", 12, error)); // not hidden by the empty label
    std::int16_t address = 0;
    EXPECT_TRUE(lookup_label(*table, "loop", address));
    EXPECT_EQ(address, 4);
    EXPECT_TRUE(lookup_label(*table, "back", address));
    EXPECT_EQ(address, -1);
    EXPECT_TRUE(lookup_label(*table, "after", address));
    EXPECT_EQ(address, 12);
    EXPECT_TRUE(lookup_label(*table, "exactly15chars_", address));
    EXPECT_EQ(address, 7);
    // Near misses: another case, a prefix, an extension, and a name whose first 15 characters
    // match a defined label. The last would be found if lookup cut long names to the limit.
    for (const char *missing : {"Loop", "loo", "loop2", "exactly15chars_x", "nowhere"})
        EXPECT_FALSE(lookup_label(*table, missing, address)) << missing;
}

TEST(LabelTable, RejectsDuplicatesThenFullnessThenLength) {
    auto table = empty_table();
    AssemblyError error;
    ASSERT_TRUE(define_label(*table, "neg", -5, error));
    EXPECT_FALSE(define_label(*table, "neg", 3, error)); // defined, whatever its address
    EXPECT_EQ(error.kind, ERROR_DUPLICATE_LABEL);
    // A lone colon is never entered: never a duplicate, never found.
    ASSERT_TRUE(define_label(*table, "", 0, error));
    EXPECT_TRUE(define_label(*table, "", 1, error));
    std::int16_t empty = 0;
    EXPECT_FALSE(lookup_label(*table, "", empty));
    // Sixteen characters, one over the limit. The error's number carries the limit, not the length
    // of the name.
    EXPECT_FALSE(define_label(*table, "sixteen_chars_xx", 0, error));
    EXPECT_EQ(error.kind, ERROR_LABEL_TOO_LONG);
    EXPECT_EQ(error.number, LABEL_LENGTH_MAX);
    std::int16_t address = 0;
    EXPECT_TRUE(lookup_label(*table, "neg", address));
    EXPECT_EQ(address, -5); // the first definition stands
}

TEST(LabelTable, HoldsTenThousandInDefinitionOrder) {
    auto table = empty_table();
    AssemblyError error;
    // Addresses reach 9999 * 3 = 29997, still within 16 signed bits, so the cast in the comparison
    // below changes nothing.
    for (int i = 0; i < LABEL_LIMIT; ++i)
        ASSERT_TRUE(define_label(*table, ("L" + std::to_string(i)).c_str(), i * 3, error)) << i;
    EXPECT_FALSE(define_label(*table, "L0", 0, error)); // a duplicate is reported first
    EXPECT_EQ(error.kind, ERROR_DUPLICATE_LABEL);
    EXPECT_FALSE(define_label(*table, "one_more", 0, error));
    EXPECT_EQ(error.kind, ERROR_TOO_MANY_LABELS);
    // This name is also too long, but a full table is reported before the length is looked at.
    EXPECT_FALSE(define_label(*table, "one_more_and_too_long", 0, error));
    EXPECT_EQ(error.kind, ERROR_TOO_MANY_LABELS);
    for (int i = 0; i < LABEL_LIMIT; ++i) {
        std::string name = "L" + std::to_string(i);
        std::int16_t address = 0;
        ASSERT_TRUE(lookup_label(*table, name.c_str(), address)) << name;
        EXPECT_EQ(address, static_cast<std::int16_t>(i * 3)) << name;
        // One more than the longest label, for the terminating NUL.
        char defined[LABEL_LENGTH_MAX + 1];
        // Index i gives the i-th label defined, so the table must keep definition order whatever
        // way it searches.
        label_name(*table, i, defined);
        EXPECT_EQ(name, defined);
    }
}
