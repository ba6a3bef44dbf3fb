/*
 * Turns the lines of an answer file into Expected records and combines them with those a solution
 * sets. read_expectations feeds each line to parse_expectation, which strips the comment, cuts off
 * the points and then tries the bare words, the cycles bound, registers and memory words in that
 * order. The helpers report failure by returning false with a reason in `trouble`;
 * read_expectations puts the file name and line number before a line's reason. An Expected enters
 * the output vector only once it is complete.
 */
#include "grader/expectations.h"

#include "common/line_reader.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The casts to unsigned char matter: isspace is undefined for negative values, which bytes above
// 0x7F can be.
std::string trim(const std::string &text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// A whole number, decimal or 0x hexadecimal, optionally signed.
bool read_integer(const std::string &text, long &value) {
    std::string t = trim(text);
    if (t.empty()) return false;
    const char *begin = t.c_str();
    char *end = nullptr;
    errno = 0;
    bool negative = *begin == '-';
    // The sign is stepped over by hand and a digit must follow, because strtol would itself skip
    // blanks and take a second sign, as in "--5".
    const char *digits = (*begin == '-' || *begin == '+') ? begin + 1 : begin;
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    long magnitude;
    // The base is chosen here rather than by strtol's base 0, which would read "010" as octal 8;
    // here it is 10.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        magnitude = std::strtol(digits + 2, &end, 16);
    else
        magnitude = std::strtol(digits, &end, 10);
    // errno catches a number too large for long, *end catches trailing text. A bare "0x" leaves
    // end at digits + 2 with nothing after it, so it needs its own test; "10" ends at the same
    // place but has no x.
    if (errno != 0 || *end != '\0' ||
        (end == digits + 2 && digits[1] != '\0' && (digits[1] == 'x' || digits[1] == 'X')))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

bool read_word(const std::string &text, unsigned &word, std::string &trouble) {
    long value;
    if (!read_integer(text, value)) {
        trouble = "'" + trim(text) + "' is not a number (decimal, or hexadecimal with 0x)";
        return false;
    }
    if (value < -32768 || value > 65535) {
        trouble = trim(text) + " does not fit a 16-bit word (-32768 to 65535)";
        return false;
    }
    // Negative values fold onto their 16-bit pattern: -1 becomes 65535, -32768 becomes 32768.
    word = static_cast<unsigned>(value) & 0xFFFF;
    return true;
}

bool is_label_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

// "(2 points)" at the end of `line`: cut off, into `points`.
bool cut_points(std::string &line, double &points, std::string &trouble) {
    // Set before any return, so a line without points counts one. A line that ends in ')' must end
    // in valid points, or it is refused.
    points = 1;
    if (line.empty() || line.back() != ')') return true;
    std::size_t open = line.rfind('(');
    if (open == std::string::npos) {
        trouble = "a ')' without its '('";
        return false;
    }
    std::string inside = trim(line.substr(open + 1, line.size() - open - 2));
    char *end = nullptr;
    points = std::strtod(inside.c_str(), &end);
    std::string unit = trim(end);
    // Written as !(points >= 0) so that NaN, which strtod accepts as a word, fails as well as
    // negative numbers.
    if (end == inside.c_str() || (unit != "points" && unit != "point") || !(points >= 0) ||
        points > 1e6) {
        trouble = "'(" + inside + ")' is not a number of points, as in (2 points)";
        return false;
    }
    // Hundredths at most, so that every sum of points is exact as written.
    std::size_t dot = inside.find('.');
    // Finds the first character after the dot that is no digit. In "2.5 points" the dot is at 1
    // and that character at 3, which gives 3 - 1 - 1 = 1 decimal place; "1.125 points" gives 3 and
    // is refused.
    std::size_t digits =
        dot == std::string::npos ? 0 : inside.find_first_not_of("0123456789", dot + 1);
    if (dot != std::string::npos &&
        (digits == std::string::npos ? inside.size() : digits) - dot - 1 > 2) {
        trouble = "'(" + inside + ")': points are whole numbers or decimals of at most two places";
        return false;
    }
    line = trim(line.substr(0, open));
    return true;
}

} // namespace

std::string word_text(unsigned long word) {
    char text[40];
    // Pads the hexadecimal to four digits: 15 gives "15 (0x000f)". A 32-bit value takes at most 23
    // characters, well within the buffer.
    std::snprintf(text, sizeof text, "%lu (0x%04lx)", word, word);
    return text;
}

// Adds at most one record to `out`, and none when it returns false; read_expectations relies on
// this to tell whether the line gave a record that needs its origin.
bool parse_expectation(const std::string &raw, std::vector<Expected> &out, std::string &trouble) {
    std::string line = raw;
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) return true;
    Expected e;
    if (!cut_points(line, e.points, trouble)) return false;
    // Taken after the comment and points are cut, so messages show only the expectation itself.
    e.text = line;
    static const struct {
        const char *word;
        ExpectationKind kind;
    } flags[] = {{"halts", EXPECT_HALTS},
                 {"no-red-cells", EXPECT_NO_RED_CELLS},
                 {"assembles", EXPECT_ASSEMBLES},
                 {"pipeline-agrees", EXPECT_PIPELINE_AGREES},
                 {"hardware-matches", EXPECT_HARDWARE_MATCHES}};
    for (const auto &flag : flags) {
        if (line == flag.word) {
            e.kind = flag.kind;
            out.push_back(e);
            return true;
        }
    }
    // The next character must not continue a name, so "cycles2 = 1" is not taken for a bound. For
    // the bare word "cycles", line[6] is the string's terminating zero, which is allowed to be
    // read.
    if (line.compare(0, 6, "cycles") == 0 && !is_label_char(line[6])) {
        std::string rest = trim(line.substr(6));
        // The two-character operators come first: with "<" ahead of "<=", the line "cycles <= 40"
        // would leave "= 40" as its number and be refused.
        static const struct {
            const char *op;
            Comparison comparison;
        } ops[] = {{"<=", COMPARE_LE},
                   {">=", COMPARE_GE},
                   {"<", COMPARE_LT},
                   {">", COMPARE_GT},
                   {"=", COMPARE_EQ}};
        for (const auto &op : ops) {
            std::size_t n = std::strlen(op.op);
            if (rest.compare(0, n, op.op) != 0) continue;
            long bound;
            if (!read_integer(rest.substr(n), bound) || bound < 0 || bound > 100000) {
                trouble = "'" + trim(rest.substr(n)) + "' is not a number of cycles";
                return false;
            }
            e.kind = EXPECT_CYCLES;
            e.comparison = op.comparison;
            e.value = static_cast<unsigned>(bound);
            out.push_back(e);
            return true;
        }
        trouble = "cycles needs <=, <, =, >= or > and a number, as in cycles <= 40";
        return false;
    }
    // What remains must be an assignment. The value is read before the left side is examined, so a
    // line wrong on both sides reports its value.
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        trouble = "'" + line +
                  "' is no expectation (rN = VALUE, mem[ADDRESS] = VALUE, halts, "
                  "cycles <= N, no-red-cells, assembles, pipeline-agrees, hardware-matches)";
        return false;
    }
    std::string left = trim(line.substr(0, equals));
    if (!read_word(line.substr(equals + 1), e.value, trouble)) return false;
    if (left.size() == 2 && (left[0] == 'r' || left[0] == 'R') && left[1] >= '0' &&
        left[1] <= '9') {
        e.reg = left[1] - '0';
        // All of r0 to r9 reach this test, so that r0, r8 and r9 get a message about registers;
        // "r10" has three characters and falls through to the last message.
        if (e.reg < 1 || e.reg > 7) {
            trouble = "r" + std::to_string(e.reg) + ": the registers are r1 to r7 (r0 is always 0)";
            return false;
        }
        e.kind = EXPECT_REGISTER;
        out.push_back(e);
        return true;
    }
    if (left.compare(0, 4, "mem[") == 0 && left.back() == ']') {
        // Drops the four characters of "mem[" and the closing bracket: "mem[result+1]" has 13
        // characters, so 8 are taken, "result+1".
        std::string inside = trim(left.substr(4, left.size() - 5));
        long number;
        e.kind = EXPECT_MEMORY;
        // A number is tried before a label, so "19" is an address. "19+1" is no number, and as a
        // label it is refused below for its leading digit.
        if (read_integer(inside, number)) {
            if (number < 0 || number > 65535) {
                trouble = "address " + inside + " is no address";
                return false;
            }
            e.address = static_cast<int>(number);
            out.push_back(e);
            return true;
        }
        std::size_t k = 0;
        while (k < inside.size() && is_label_char(inside[k]))
            ++k;
        e.label = inside.substr(0, k);
        std::string offset = trim(inside.substr(k));
        if (e.label.empty() || std::isdigit(static_cast<unsigned char>(e.label[0]))) {
            trouble = "'" + inside + "' is neither an address nor a label";
            return false;
        }
        if (!offset.empty()) {
            // The sign is required, since read_integer alone would accept "result 1" as an offset
            // of 1. The sum with the label's address is checked later, when the label is looked
            // up.
            if ((offset[0] != '+' && offset[0] != '-') || !read_integer(offset, number) ||
                number < -65535 || number > 65535) {
                trouble = "'" + offset + "' after the label is no offset (+N or -N)";
                return false;
            }
            e.address = static_cast<int>(number);
        }
        out.push_back(e);
        return true;
    }
    trouble = "'" + left + "' is neither a register (r1 to r7) nor a memory word (mem[...])";
    return false;
}

bool merge_answers(std::vector<Expected> &expectations, const std::vector<Expected> &solution,
                   std::string &trouble) {
    // Collected apart and appended at the end, so solution entries are compared only with the
    // file's own, and a conflict leaves `expectations` unchanged.
    std::vector<Expected> added;
    for (const Expected &e : solution) {
        const Expected *same = nullptr;
        // Build is part of the match: parse_expectation leaves it at -1, so a bound set for one
        // build stands beside a file's bound for every build.
        for (const Expected &f : expectations)
            if (f.kind == e.kind && f.reg == e.reg && f.label == e.label &&
                f.address == e.address && f.build == e.build)
                same = &f;
        if (same == nullptr) {
            added.push_back(e);
            continue;
        }
        if (same->value != e.value || same->comparison != e.comparison) {
            trouble = "the answers differ: " + same->origin + " says " + same->text + ", " +
                      e.origin + " " + e.text;
            return false;
        }
    }
    expectations.insert(expectations.end(), added.begin(), added.end());
    return true;
}

// Expects an empty vector, since the closing test for "no expectation" looks at the whole vector.
// After a failure, the records of earlier lines are still in it.
bool read_expectations(const char *name, std::vector<Expected> &expectations,
                       std::string &trouble) {
    std::FILE *file = std::fopen(name, "r");
    if (file == nullptr) {
        trouble = std::string(name) + ": " + std::strerror(errno);
        return false;
    }
    LineReader reader;
    line_reader_open(reader, file);
    long number = 0;
    bool ok = true;
    std::size_t length = 0;
    while (char *text = read_line(reader, &length)) {
        ++number;
        // The length from the reader covers the whole line, so memchr finds a NUL that string
        // functions would take for the end.
        if (std::memchr(text, '\0', length) != nullptr) {
            trouble = std::string(name) + ":" + std::to_string(number) +
                      ": a NUL byte: this is not a text file";
            ok = false;
            break;
        }
        std::string line;
        for (std::size_t k = 0; k < length; ++k)
            if (text[k] != '\r' && text[k] != '\n') line += text[k];
        std::string problem;
        std::size_t before = expectations.size();
        bool parsed = parse_expectation(line, expectations, problem);
        // Only a line that gave a record may set an origin; after a blank line, back() would be
        // the previous line's record, or not exist.
        if (expectations.size() > before)
            expectations.back().origin = std::string(name) + ":" + std::to_string(number);
        if (!parsed) {
            trouble = std::string(name) + ":" + std::to_string(number) + ": " + problem;
            ok = false;
            break;
        }
    }
    // The loop also ends when a line is too long or a read fails, so both are checked before the
    // file counts as read. The `ok` tests keep the first trouble found.
    if (ok && reader.too_long) {
        trouble = std::string(name) + ": " + line_too_long_text(reader);
        ok = false;
    }
    if (ok && (reader.error != 0 || std::ferror(file))) {
        trouble = std::string(name) + ": cannot be read";
        ok = false;
    }
    std::fclose(file);
    if (ok && expectations.empty()) {
        trouble = std::string(name) + ": holds no expectation";
        ok = false;
    }
    return ok;
}

bool comparison_holds(Comparison comparison, unsigned found, unsigned bound) {
    switch (comparison) {
    case COMPARE_LE: return found <= bound;
    case COMPARE_LT: return found < bound;
    case COMPARE_EQ: return found == bound;
    case COMPARE_GE: return found >= bound;
    case COMPARE_GT: return found > bound;
    }
    return false;
}
