/*
 * Checks how operand texts become register numbers, seven-bit offset fields and 16-bit values, and
 * which error a refused text leaves behind. The cases are tables of text and expected outcome; for
 * registers and offsets a Result folds acceptance and refusal into one comparable value. Offsets
 * and values may also be label names, so those tests first build a small label table and pass it
 * to the parser. Registers never consult it, which is why `loop` is refused there.
 */
#include "assembler/label_table.h"
#include "assembler/operands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One pair serves both outcomes, so a single EXPECT_EQ checks the verdict together with the number
// that belongs to it.
struct Result {
    ErrorKind kind; // ERROR_NONE when the operand was accepted
    int value;      // the parsed value, or the error's number
};

bool operator==(const Result &a, const Result &b) { return a.kind == b.kind && a.value == b.value; }
std::ostream &operator<<(std::ostream &out, const Result &r) {
    return out << "{kind " << r.kind << ", value " << r.value << "}";
}

Result register_of(const char *text) {
    AssemblyError error;
    // Starts outside the valid registers 0 to 7, so a parser that accepted a text without storing
    // a number would not match an accepted case.
    int reg = -1;
    if (!parse_register(text, reg, error)) return {error.kind, error.number};
    return {ERROR_NONE, reg};
}

// A table holding `loop` at 3, `back` at -2 and `far` at 64.
std::unique_ptr<LabelTable> sample_labels() {
    auto labels = std::make_unique<LabelTable>();
    // The table is emptied before the first definition, so the three names below are its whole
    // content.
    clear_labels(*labels);
    AssemblyError error;
    define_label(*labels, "loop", 3, error);
    define_label(*labels, "back", -2, error);
    define_label(*labels, "far", 64, error);
    return labels;
}

} // namespace

TEST(ParseRegister, ReadsNumbersAndRNames) {
    const struct {
        const char *text;
        Result result;
    } cases[] = {
        {"r0", {ERROR_NONE, 0}},
        {"r7", {ERROR_NONE, 7}},
        {"7", {ERROR_NONE, 7}},
        {"r1x", {ERROR_NONE, 1}}, // the digits after r, as far as they go
        {"r01", {ERROR_NONE, 1}},
        {"0x5", {ERROR_NONE, 0}}, // decimal only: the leading 0
        {"07", {ERROR_NONE, 7}},
        {"+3", {ERROR_NONE, 3}},
        {"010", {ERROR_REGISTER_RANGE, 10}},
        {"r8", {ERROR_REGISTER_RANGE, 8}},
        {"8", {ERROR_REGISTER_RANGE, 8}},
        {"-1", {ERROR_REGISTER_RANGE, -1}},
        {"65536", {ERROR_REGISTER_RANGE, 65536}},            // printed [65536/0]
        {"r99999999999", {ERROR_REGISTER_RANGE, INT32_MAX}}, // held at 32 bits
        {"R1", {ERROR_NOT_REGISTER, 0}},
        {"x", {ERROR_NOT_REGISTER, 0}},
        {"r", {ERROR_NOT_REGISTER, 0}},
        {"r-1", {ERROR_NOT_REGISTER, 0}},
        {"loop", {ERROR_NOT_REGISTER, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(register_of(c.text), c.result) << c.text;
}

// The number is first cut to 16 bits, then held to -64..63, then masked to seven bits. So 65536
// becomes 0 and passes, 65535 becomes -1 and gives 0x7F, and -65 is refused with its signed value
// in the error.
TEST(ParseOffset, TakesSignedSevenBitsFromNumbersAndLabels) {
    auto labels = sample_labels();
    const struct {
        const char *text;
        Result result;
    } cases[] = {
        {"0", {ERROR_NONE, 0}},
        {"63", {ERROR_NONE, 63}},
        {"0x3F", {ERROR_NONE, 63}},
        {"017", {ERROR_NONE, 15}},
        {"08", {ERROR_NONE, 0}},
        {"018", {ERROR_NONE, 1}},
        {"-1", {ERROR_NONE, 0x7F}},
        {"-64", {ERROR_NONE, 0x40}},
        {"65535", {ERROR_NONE, 0x7F}}, // -1 after the cut to 16 bits
        {"loop", {ERROR_NONE, 3}},     // a label's absolute address
        {"back", {ERROR_NONE, 0x7E}},
        {"64", {ERROR_OFFSET_RANGE, 64}},
        {"-65", {ERROR_OFFSET_RANGE, -65}},
        {"65536", {ERROR_NONE, 0}},
        {"far", {ERROR_OFFSET_RANGE, 64}},
        {"nowhere", {ERROR_UNDEFINED_LABEL, 0}},
        {"r3", {ERROR_UNDEFINED_LABEL, 0}}, // not a number, so a label name
    };
    for (const auto &c : cases) {
        AssemblyError error;
        // An accepted field lies in 0 to 127, so -1 shows up as a mismatch if the parser stores
        // nothing.
        int field = -1;
        Result got = parse_offset(c.text, *labels, field, error) ? Result{ERROR_NONE, field}
                                                                 : Result{error.kind, error.number};
        EXPECT_EQ(got, c.result) << c.text;
    }
}

// Here the cut to 16 bits is the last step: 32768 turns into -32768 and 0x10000 into 0. 4294967295
// is first held at 0x7FFFFFFF, whose low 16 bits are 0xFFFF, hence -1.
TEST(ParseValue, TakesSixteenBitsWithoutRangeCheck) {
    auto labels = sample_labels();
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"-1", -1},     {"65535", -1},      {"0x7FFF", 32767}, {"32768", -32768},
        {"0x10000", 0}, {"back", -2},       {"loop", 3},       {"5abc", 5},
        {"-0", 0},      {"4294967295", -1}, {"0777", 511},     {"  9", 9},
    };
    for (const auto &c : cases) {
        AssemblyError error;
        std::int16_t value = 0;
        ASSERT_TRUE(parse_value(c.text, *labels, value, error)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // A name that differs from the defined `loop` in one capital is undefined, and the error keeps
    // the text as it was written.
    AssemblyError error;
    std::int16_t value = 0;
    EXPECT_FALSE(parse_value("Loop", *labels, value, error)); // names are case-sensitive
    EXPECT_EQ(error.kind, ERROR_UNDEFINED_LABEL);
    EXPECT_STREQ(error.text, "Loop");
}
