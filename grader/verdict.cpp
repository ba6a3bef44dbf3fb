/*
 * Turns a Verdict into one string and back again. serialize passes every member to a Writer in a
 * fixed order, and deserialize takes them from a Reader in that same order. Fields carry no names,
 * so the two sequences must change together. The Reader's ok flag is shared by all its calls: the
 * first malformed field clears it, later reads then give empty or zero values, and deserialize
 * judges the whole at its end.
 */
#include "grader/verdict.h"

#include <cstdlib>

// The record is a sequence of fields, each "LENGTH:BYTES"; lists are a count
// field followed by their elements. It ends with "end".
namespace {

struct Writer {
    std::string out;
    // The length counts bytes, so a value may itself hold colons or newlines: "r3: 5" is written
    // as "5:r3: 5".
    void text(const std::string &value) { out += std::to_string(value.size()) + ":" + value; }
    void number(long value) { text(std::to_string(value)); }
    void texts(const std::vector<std::string> &values) {
        number(static_cast<long>(values.size()));
        for (const std::string &value : values)
            text(value);
    }
};

struct Reader {
    // Held by reference: the string must outlive the Reader.
    const std::string &in;
    std::size_t at = 0;
    bool ok = true;
    std::string text() {
        if (!ok) return "";
        std::size_t colon = in.find(':', at);
        // The length takes 1 to 12 characters. For "5:hello" read at 0 the colon is at 1, and the
        // next field starts at 7.
        if (colon == std::string::npos || colon == at || colon - at > 12) {
            ok = false;
            return "";
        }
        char *end = nullptr;
        unsigned long length = std::strtoul(in.c_str() + at, &end, 10);
        // The number must end exactly at the colon, so "5x:" fails. The length is held against the
        // bytes left after the colon, by subtraction, since adding a huge length to the position
        // could wrap round.
        if (end != in.c_str() + colon || length > in.size() - colon - 1) {
            ok = false;
            return "";
        }
        std::string value = in.substr(colon + 1, length);
        at = colon + 1 + length;
        return value;
    }
    long number() {
        std::string value = text();
        char *end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        // A failed text() gives an empty value and ends here too.
        if (value.empty() || *end != '\0') ok = false;
        return n;
    }
    bool flag() { return number() != 0; }
    std::vector<std::string> texts() {
        long count = number();
        std::vector<std::string> values;
        // A count larger than the record holds stops at the first field that fails; a negative one
        // gives an empty list.
        for (long k = 0; ok && k < count; ++k)
            values.push_back(text());
        return values;
    }
};

} // namespace

std::string for_build(const std::string &text, bool forwarding, bool several) {
    if (!several) return text;
    return (forwarding ? "with forwarding: " : "without forwarding: ") + text;
}

std::string serialize(const Verdict &v) {
    Writer w;
    w.number(v.outcome);
    w.text(v.problem);
    w.number(v.has_source);
    w.number(v.assembled);
    w.text(v.first_error);
    w.text(v.error_where);
    w.text(v.warnings);
    w.number(v.halts);
    w.number(v.instructions);
    w.number(static_cast<long>(v.builds.size()));
    for (const BuildVerdict &b : v.builds) {
        w.number(b.forwarding);
        w.number(b.halted);
        w.number(b.agrees);
        w.text(b.disagrees);
        w.number(b.red_cells);
        w.number(b.first_red);
        w.number(b.cycles);
        w.number(b.retired);
        w.texts(b.causes);
        w.texts(b.red_causes);
        w.number(b.hardware);
        w.text(b.hardware_text);
    }
    w.number(static_cast<long>(v.expectations.size()));
    for (const ExpectationVerdict &e : v.expectations) {
        w.number(e.met);
        w.text(e.found);
    }
    w.texts(v.files);
    w.text("end");
    return w.out;
}

// Members are filled as they are read, so after false `v` may be partly overwritten.
bool deserialize(const std::string &text, Verdict &v) {
    Reader r{text};
    long outcome = r.number();
    // A number outside the enum becomes OUTCOME_STOPPED and does not by itself refuse the record.
    v.outcome = outcome >= OUTCOME_GRADED && outcome <= OUTCOME_STOPPED
                    ? static_cast<Outcome>(outcome)
                    : OUTCOME_STOPPED;
    v.problem = r.text();
    v.has_source = r.flag();
    v.assembled = r.flag();
    v.first_error = r.text();
    v.error_where = r.text();
    v.warnings = r.text();
    v.halts = r.flag();
    v.instructions = static_cast<int>(r.number());
    long builds = r.number();
    v.builds.clear();
    // At most two builds are taken, whatever the count says.
    for (long k = 0; r.ok && k < builds && k < 2; ++k) {
        BuildVerdict b;
        b.forwarding = r.flag();
        b.halted = r.flag();
        b.agrees = r.flag();
        b.disagrees = r.text();
        b.red_cells = static_cast<int>(r.number());
        b.first_red = static_cast<int>(r.number());
        b.cycles = static_cast<int>(r.number());
        b.retired = static_cast<int>(r.number());
        b.causes = r.texts();
        b.red_causes = r.texts();
        b.hardware = static_cast<int>(r.number());
        b.hardware_text = r.text();
        v.builds.push_back(b);
    }
    long expectations = r.number();
    v.expectations.clear();
    for (long k = 0; r.ok && k < expectations; ++k) {
        ExpectationVerdict e;
        e.met = r.flag();
        e.found = r.text();
        v.expectations.push_back(e);
    }
    v.files = r.texts();
    // The order matters: reading "end" moves r.at, which must then stand at the last byte, so
    // trailing bytes are refused.
    return r.ok && r.text() == "end" && r.at == text.size();
}
