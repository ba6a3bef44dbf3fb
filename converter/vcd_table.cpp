#include "converter/vcd_table.h"

#include "common/text_layout.h"
#include "converter/stage_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double TIME_TOLERANCE = 0.001; // ns: a change this close to a grid time is at it
constexpr int STATE_DIGITS = 6;          // a state's binary digits, as a table's prefix
constexpr int IF_BITS = 16;              // the packed stage values' widths
constexpr int STAGE_BITS = 32;

const char *const header_keywords[] = {"$date",  "$version", "$timescale", "$comment",
                                       "$scope", "$var",     "$upscope",   "$enddefinitions"};

constexpr int CODE_CHARACTERS = '~' - '!' + 1; // the printable ones codes are made of

// The index of a code of one or two characters in VcdTable::short_codes,
// or -1 for another.
long short_code(const char *code) {
    auto at = [](char c) { return c >= '!' && c <= '~' ? c - '!' : -1; };
    if (code[0] == '\0' || at(code[0]) < 0) return -1;
    if (code[1] == '\0') return at(code[0]);
    if (code[2] != '\0' || at(code[1]) < 0) return -1;
    return CODE_CHARACTERS + at(code[0]) * CODE_CHARACTERS + at(code[1]);
}

// The blanks between a dump's words, and the zero that ends a line: where
// a word stops.
struct StopTable {
    bool blank[256], stop[256];
    constexpr StopTable() : blank(), stop() {
        for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
            blank[static_cast<unsigned char>(c)] = stop[static_cast<unsigned char>(c)] = true;
        stop[0] = true;
    }
};
constexpr StopTable stop_table;

bool is_blank(char c) { return stop_table.blank[static_cast<unsigned char>(c)]; }
bool ends_word(char c) { return stop_table.stop[static_cast<unsigned char>(c)]; }

// Where the word at `p` ends: its first blank or zero. `end` is its line's
// terminating zero; nothing past it is read. Values are long words of
// digits: eight characters are looked at together while they lie within the
// line, and only one at or below ' ' (a blank, the zero, or a control
// character, which is part of a word) is looked at alone.
char *word_end(char *p, const char *end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        // The lowest byte flagged is the first below '!': a borrow only
        // starts at one and runs upwards.
        std::uint64_t low = (w - ones * '!') & ~w & highs;
        if (low == 0) {
            p += 8;
            continue;
        }
        p += __builtin_ctzll(low) / 8;
        if (ends_word(*p)) return p;
        ++p;
    }
#else
    (void)end;
#endif
    while (!ends_word(*p))
        ++p;
    return p;
}

// Ends the reading with the fault of line `line`: the first one found,
// unless the dump was cut short by a line too long or a failed read, which
// is said instead.
void set_fault_at(VcdTable &dump, long line, const std::string &what) {
    dump.at_end = dump.finished = true;
    if (!dump.fault.empty() || dump.input.too_long || dump.input.error != 0) return;
    dump.fault = "line " + std::to_string(line) + ": " + what;
}

void set_fault(VcdTable &dump, const std::string &what) {
    set_fault_at(dump, dump.input.line_number, what);
}

// The next blank-separated word of the dump, cut in place and valid until
// the next call, or null at its end (or at a line too long, then a fault).
// `length`, when given, receives its length.
char *next_token(VcdTable &dump, std::size_t *length = nullptr) {
    for (;;) {
        if (dump.cursor != nullptr) {
            char *p = dump.cursor;
            while (is_blank(*p))
                ++p;
            if (*p != '\0') {
                char *word = p;
                p = word_end(p, dump.line_end);
                if (length != nullptr) *length = static_cast<std::size_t>(p - word);
                if (*p != '\0') *p++ = '\0';
                dump.cursor = p;
                return word;
            }
        }
        std::size_t line_length = 0;
        dump.cursor = read_line(dump.input, &line_length);
        dump.line_end = dump.cursor + line_length;
        if (dump.cursor == nullptr) {
            // A line too long or a read that failed ends the dump where it
            // stands; the reader of the table is told (finish_dump_as_table).
            if (dump.input.too_long || dump.input.error != 0) dump.at_end = dump.finished = true;
            return nullptr;
        }
    }
}

// The words of a section up to its $end; false (and a fault) when the dump
// ends first.
bool section_words(VcdTable &dump, const char *keyword, std::vector<std::string> &words) {
    long line = dump.input.line_number;
    while (char *word = next_token(dump)) {
        if (std::strcmp(word, "$end") == 0) return true;
        words.push_back(word);
    }
    set_fault_at(dump, line, std::string("the dump ends inside ") + keyword);
    return false;
}

bool read_unsigned(const char *text, std::uint64_t &value) {
    if (*text == '\0') return false;
    value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
        std::uint64_t digit = static_cast<std::uint64_t>(*text - '0');
        // value * 10 + digit > UINT64_MAX, without a division per digit.
        if (value > UINT64_MAX / 10 || (value == UINT64_MAX / 10 && digit > UINT64_MAX % 10))
            return false;
        value = value * 10 + digit;
    }
    return true;
}

// `$timescale 10 ps $end` or `$timescale 10ps $end`.
bool read_timescale(VcdTable &dump, const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words)
        text += word;
    std::size_t digits = text.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos) return false;
    std::string number = text.substr(0, digits), unit = text.substr(digits);
    if (number != "1" && number != "10" && number != "100") return false;
    const char *const units[] = {"s", "ms", "us", "ns", "ps", "fs"};
    for (int k = 0; k < 6; ++k) {
        if (unit != units[k]) continue;
        dump.unit_digits = number == "1" ? 1 : number == "10" ? 10 : 100;
        dump.unit_exponent = 9 - 3 * k;
        // A unit below 1 ns divides: 1 ps is 1 / 1000 ns exactly, not 0.001.
        dump.ns_times =
            static_cast<double>(dump.unit_digits) * std::pow(10.0, std::max(dump.unit_exponent, 0));
        dump.ns_over = std::pow(10.0, std::max(-dump.unit_exponent, 0));
        return true;
    }
    return false;
}

// A name's range, `[31:0]`, is no part of it; a bit, `[3]`, is.
std::string without_range(const std::string &name) {
    std::size_t open = name.rfind('[');
    if (open == std::string::npos || open == 0 || name.back() != ']') return name;
    if (name.find(':', open) == std::string::npos) return name;
    return name.substr(0, open);
}

bool read_var(VcdTable &dump, const std::vector<std::string> &scopes,
              const std::vector<std::string> &words) {
    long line = dump.input.line_number;
    std::uint64_t width = 0;
    if (words.size() < 4 || !read_unsigned(words[1].c_str(), width) || width == 0 ||
        width > (1u << 16)) {
        set_fault(dump, "$var needs a type, a size, an identifier code and a name");
        return false;
    }
    VcdVariable variable;
    variable.name = without_range(words[3]);
    variable.depth = static_cast<int>(scopes.size());
    for (const std::string &scope : scopes)
        variable.scope += (variable.scope.empty() ? "" : ".") + scope;
    variable.path = variable.scope + (variable.scope.empty() ? "" : ".") + variable.name;
    variable.line = line;
    auto known = dump.codes.find(words[2]);
    if (known != dump.codes.end()) {
        variable.value = known->second;
    } else {
        VcdValue value;
        value.width = static_cast<int>(width);
        value.text = words[0] == "real" || words[0] == "realtime" || words[0] == "string";
        value.bits = value.text ? "X" : std::string(width, 'x');
        variable.value = dump.values.size();
        dump.values.push_back(value);
        dump.codes.emplace(words[2], variable.value);
        long index = short_code(words[2].c_str());
        if (index >= 0)
            dump.short_codes[static_cast<std::size_t>(index)] = static_cast<long>(variable.value);
    }
    dump.variables.push_back(variable);
    return true;
}

// The variable that plays `role`: the one --signal names, else the
// shallowest whose name is the role's. -1 when none does (or on a fault).
long find_role(VcdTable &dump, int role) {
    const std::string &chosen = dump.options.signal[role];
    long found = -1;
    for (std::size_t i = 0; i < dump.variables.size(); ++i) {
        const VcdVariable &v = dump.variables[i];
        if (!chosen.empty()) {
            if (v.path == chosen || without_range(chosen) == v.path) return static_cast<long>(i);
            continue;
        }
        if (v.name != role_names[role]) continue;
        if (found < 0 || v.depth < dump.variables[found].depth) {
            found = static_cast<long>(i);
        } else if (v.depth == dump.variables[found].depth &&
                   v.value != dump.variables[found].value) {
            const VcdVariable &first = dump.variables[found];
            set_fault(dump, std::string("two variables for ") + role_names[role] +
                                " at one depth: " + first.path + " (line " +
                                std::to_string(first.line) + ") and " + v.path + " (line " +
                                std::to_string(v.line) + "); choose one with --signal " +
                                role_names[role] + "=NAME");
            return -1;
        }
    }
    if (!chosen.empty()) {
        set_fault(dump, std::string("--signal ") + role_names[role] + "=" + chosen +
                            ": the dump has no variable " + chosen);
    }
    return found;
}

void put_line(std::string &out, const char *first, const std::vector<std::string> &names) {
    if (names.empty()) return;
    out += first;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? " " : " ") + names[i];
    out += ";\n";
}

VcdColumn column_of(std::size_t value, VcdShown shown) {
    VcdColumn column;
    column.value = value;
    column.shown = shown;
    return column;
}

// After $enddefinitions: the roles, the columns and the table's header.
void lay_out(VcdTable &dump) {
    long role_of[ROLE_COUNT];
    for (int role = 0; role < ROLE_COUNT; ++role) {
        role_of[role] = find_role(dump, role);
        if (!dump.fault.empty()) return;
    }
    const VcdShown shown[OUTPUT_ROLE_COUNT] = {SHOWN_HEX, SHOWN_IF,    SHOWN_ID,
                                               SHOWN_EX,  SHOWN_STATE, SHOWN_HEX};
    std::vector<std::string> outputs, inputs;
    long shallowest = -1; // the role variable whose scope gives the other columns
    for (int role = 0; role < ROLE_COUNT; ++role) {
        long v = role_of[role];
        if (v < 0) continue;
        if (role < OUTPUT_ROLE_COUNT) {
            dump.columns.push_back(column_of(dump.variables[v].value, shown[role]));
            outputs.push_back(role_names[role]);
        } else {
            dump.inputs.push_back(column_of(dump.variables[v].value, SHOWN_HEX));
            inputs.push_back(role_names[role]);
        }
        bool outputs_first = shallowest >= 0 && role >= OUTPUT_ROLE_COUNT;
        if (!outputs_first &&
            (shallowest < 0 || dump.variables[v].depth < dump.variables[shallowest].depth))
            shallowest = v;
    }
    // Without a role, the variables of the shallowest scope are the columns.
    for (std::size_t i = 0; shallowest < 0 && i < dump.variables.size(); ++i) {
        if (i == 0 || dump.variables[i].depth < dump.variables[shallowest].depth)
            shallowest = static_cast<long>(i);
    }
    if (shallowest >= 0) {
        const std::string &scope = dump.variables[shallowest].scope;
        std::vector<bool> taken(dump.values.size(), false);
        for (long v : role_of) {
            if (v >= 0) taken[dump.variables[v].value] = true;
        }
        for (const VcdVariable &v : dump.variables) {
            if (v.scope != scope || taken[v.value]) continue;
            bool role_name = false;
            for (const char *name : role_names)
                role_name = role_name || v.name == name;
            if (role_name) continue;
            taken[v.value] = true;
            dump.columns.push_back(column_of(v.value, SHOWN_HEX));
            outputs.push_back(v.name);
        }
    }
    dump.pending = "% a value change dump, read as a table\n%\n";
    put_line(dump.pending, "INPUTS", inputs);
    put_line(dump.pending, "OUTPUTS", outputs);
    dump.pending += "PATTERN\n";
}

void read_header(VcdTable &dump) {
    std::vector<std::string> scopes, words;
    while (char *token = next_token(dump)) {
        std::string keyword = token;
        if (keyword.empty() || keyword[0] != '$') {
            set_fault(dump,
                      "'" + keyword.substr(0, 40) + "' where a $ keyword of the header belongs");
            return;
        }
        words.clear();
        if (keyword == "$enddefinitions") {
            if (!section_words(dump, "$enddefinitions", words)) return;
            dump.header_done = true;
            lay_out(dump);
            return;
        }
        if (!section_words(dump, keyword.c_str(), words)) return;
        if (keyword == "$scope") {
            if (words.size() < 2) return set_fault(dump, "$scope needs a type and a name");
            scopes.push_back(words[1]);
        } else if (keyword == "$upscope") {
            if (scopes.empty()) return set_fault(dump, "$upscope outside every $scope");
            scopes.pop_back();
        } else if (keyword == "$var") {
            if (!read_var(dump, scopes, words)) return;
        } else if (keyword == "$timescale") {
            if (!read_timescale(dump, words))
                return set_fault(dump, "$timescale takes 1, 10 or 100 and s, ms, us, ns, ps or fs");
        } // $date, $version, $comment and what other dumpers add say nothing of the values
    }
    set_fault(dump, "the dump ends before $enddefinitions");
}

double in_ns(const VcdTable &dump, std::uint64_t time) {
    return static_cast<double>(time) * dump.ns_times / dump.ns_over;
}

// A time of the dump in ns, exactly, as a decimal.
std::string exact_ns(const VcdTable &dump, std::uint64_t time) {
    std::string digits = std::to_string(time);
    if (time == 0) return digits;
    int exponent = dump.unit_exponent;
    for (std::uint64_t d = dump.unit_digits; d > 1; d /= 10)
        ++exponent;
    if (exponent >= 0) return digits + std::string(static_cast<std::size_t>(exponent), '0');
    std::size_t point = static_cast<std::size_t>(-exponent);
    if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
    digits.insert(digits.size() - point, ".");
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// A grid time's text at `to` (room for 40 characters); returns its end.
char *put_grid_time(char *to, double time) {
    if (std::floor(time) == time && std::fabs(time) < 9007199254740992.0) {
        // The usual grid, whole numbers: written without the C library's
        // floating-point formatting, which would cost more than the row.
        return put_long_decimal(to, static_cast<std::int64_t>(time));
    }
    return to + std::snprintf(to, 40, "%.17g", time);
}

// The hexadecimal digits of `bits[from, to)` (most significant first), a
// digit for each four bits from the right: 'X' where one is unknown, 'Z'
// where one is high impedance.
// The digit of `n` bits (1 to 4, most significant first).
char hex_digit(const char *bits, std::size_t n) {
    static const char hex[] = "0123456789abcdef";
    unsigned digit = 0;
    bool x = false, z = false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = bits[i];
        digit = digit << 1 | (c == '1' ? 1u : 0u);
        x = x || c == 'x';
        z = z || c == 'z';
    }
    return x ? 'X' : z ? 'Z' : hex[digit];
}

// Writes the digits at `p`; returns their end.
char *put_hex(char *p, const char *bits, std::size_t from, std::size_t to) {
    static const char hex[] = "0123456789abcdef";
    if (from >= to) return p;
    // The leftmost digit takes the bits that are not a group of four.
    std::size_t i = from;
    if ((to - from) % 4 != 0) {
        *p++ = hex_digit(bits + from, (to - from) % 4);
        i += (to - from) % 4;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Eight known bits at once, two digits: the multiplication gathers each
    // character's lowest bit, the first character's highest, in the top byte
    // (no two products meet, so nothing carries into it).
    for (; to - i >= 8; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, bits + i, sizeof w);
        if ((w & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull) break;
        unsigned byte =
            static_cast<unsigned>(((w & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
        *p++ = hex[byte >> 4];
        *p++ = hex[byte & 15];
    }
#endif
    for (; i < to; i += 4) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Four known bits at once, the usual case: '0' and '1' differ in
        // their lowest bit only, and the first character is the lowest byte.
        std::uint32_t w = 0;
        std::memcpy(&w, bits + i, sizeof w);
        if ((w & 0xFEFEFEFEu) == 0x30303030u) {
            *p++ = hex[(w & 1u) << 3 | (w >> 6 & 4u) | (w >> 15 & 2u) | (w >> 24 & 1u)];
            continue;
        }
#endif
        *p++ = hex_digit(bits + i, 4);
    }
    return p;
}

// A stage register: the table's four characters of prefix (the bits above
// the packed value, or X), then the packed value of `low` bits (a narrower
// value is widened with 0). STAGE_PREFIX + low / 4 characters.
char *put_stage(char *p, const std::string &bits, std::size_t low) {
    if (bits.size() < low) {
        char wide[STAGE_BITS];
        std::memset(wide, '0', low - bits.size());
        std::memcpy(wide + (low - bits.size()), bits.data(), bits.size());
        p = put_hex(static_cast<char *>(std::memset(p, 'X', STAGE_PREFIX)) + STAGE_PREFIX, wide, 0,
                    low);
        return p;
    }
    std::size_t top = bits.size() - low;
    // Of the bits above, those of the last four digits.
    std::size_t kept = std::min(top, 4 * STAGE_PREFIX);
    std::size_t digits = (kept + 3) / 4;
    if (top > 4 * STAGE_PREFIX) digits = STAGE_PREFIX, kept = 4 * STAGE_PREFIX;
    std::memset(p, 'X', STAGE_PREFIX - digits);
    p += STAGE_PREFIX - digits;
    if (kept > 0) p = put_hex(p, bits.data(), top - kept, top);
    return put_hex(p, bits.data(), top, bits.size());
}

// STATE_DIGITS characters and a name of the longest at most.
char *put_state(char *p, const VcdTable &dump, const std::string &bits) {
    std::size_t size = bits.size();
    for (std::size_t i = 0; i < STATE_DIGITS; ++i) {
        // The digits padded with 0 on the left, or cut to the last six.
        std::size_t from_right = STATE_DIGITS - i;
        char c = from_right > size ? '0' : bits[size - from_right];
        *p++ = c == 'x' ? 'X' : c == 'z' ? 'Z' : c;
    }
    if (size > 64 || bits.find_first_of("xz") != std::string::npos) return p;
    std::uint64_t value = 0;
    for (char c : bits)
        value = value << 1 | (c == '1' ? 1u : 0u);
    for (const VcdStateName &state : dump.options.states) {
        if (state.value != value) continue;
        std::memcpy(p, state.name.data(), state.name.size());
        return p + state.name.size();
    }
    return p;
}

// The most characters a column's text takes.
std::size_t text_room(const VcdTable &dump, const VcdColumn &column) {
    const VcdValue &value = dump.values[column.value];
    if (value.text) return value.bits.size();
    std::size_t longest = 0;
    switch (column.shown) {
    case SHOWN_HEX: return (value.bits.size() + 3) / 4;
    case SHOWN_IF: return STAGE_PREFIX + IF_BITS / 4;
    case SHOWN_ID:
    case SHOWN_EX: return STAGE_PREFIX + STAGE_BITS / 4;
    case SHOWN_STATE:
        for (const VcdStateName &state : dump.options.states)
            longest = std::max(longest, state.name.size());
        return STATE_DIGITS + longest;
    }
    return 0;
}

// Writes the column's text at `p`, room for text_room() characters; returns
// its end.
char *make_text(char *p, const VcdTable &dump, const VcdColumn &column) {
    const VcdValue &value = dump.values[column.value];
    if (value.text) {
        std::memcpy(p, value.bits.data(), value.bits.size());
        return p + value.bits.size();
    }
    switch (column.shown) {
    case SHOWN_HEX: return put_hex(p, value.bits.data(), 0, value.bits.size());
    case SHOWN_IF: return put_stage(p, value.bits, IF_BITS);
    case SHOWN_ID:
    case SHOWN_EX: return put_stage(p, value.bits, STAGE_BITS);
    case SHOWN_STATE: return put_state(p, dump, value.bits);
    }
    return p;
}

// A column's text, made again only when its value changed since.
void update_text(const VcdTable &dump, VcdColumn &column) {
    std::uint64_t changes = dump.values[column.value].changes;
    if (column.made_at == changes) return;
    // Only a real's text changes its length; the others' room is made once.
    if (column.text.empty() || dump.values[column.value].text) {
        std::size_t room = text_room(dump, column);
        if (column.text.size() < room) column.text.resize(room);
    }
    column.length =
        static_cast<std::size_t>(make_text(&column.text[0], dump, column) - &column.text[0]);
    column.made_at = changes;
}

// The pattern line of the values in force, at `time` (its text), laid out
// in one piece at the end of `pending`.
void put_row(VcdTable &dump, const char *time, std::size_t time_length) {
    std::size_t size = time_length + 1 + 2 + 1;
    for (VcdColumn &column : dump.inputs) {
        update_text(dump, column);
        size += 1 + column.length;
    }
    for (VcdColumn &column : dump.columns) {
        update_text(dump, column);
        size += 1 + column.length;
    }
    std::string &out = dump.pending;
    std::size_t at = out.size();
    out.resize(at + size);
    char *p = &out[at];
    std::memcpy(p, time, time_length);
    p += time_length;
    *p++ = '>';
    auto put = [&p](const VcdColumn &column) {
        *p++ = ' ';
        std::memcpy(p, column.text.data(), column.length);
        p += column.length;
    };
    for (const VcdColumn &column : dump.inputs)
        put(column);
    *p++ = ' ';
    *p++ = '=';
    for (const VcdColumn &column : dump.columns)
        put(column);
    *p = '\n';
}

void put_row(VcdTable &dump, const std::string &time) { put_row(dump, time.data(), time.size()); }

void put_grid_row(VcdTable &dump, double grid) {
    char text[40];
    put_row(dump, text, static_cast<std::size_t>(put_grid_time(text, grid) - text));
}

// What a value's digit stands for, as one of '0', '1', 'x', 'z'; 0 for a
// character that is no digit. Upper case is the same; of the nine-valued
// logic, u, w and '-' are unknown, h and l strong 1 and 0.
struct DigitTable {
    char bit[256];
    constexpr DigitTable() : bit() {
        const char *const digits = "0011xxXxzzZzuxUxwxWx-xh1H1l0L0";
        for (int i = 0; digits[i] != '\0'; i += 2)
            bit[static_cast<unsigned char>(digits[i])] = digits[i + 1];
    }
};
constexpr DigitTable digit_table;

// Whether `digits` are all '0' and '1', eight looked at together.
bool all_binary(const char *digits, std::size_t length) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, digits + i, sizeof w);
        // '0' and '1' differ in their lowest bit only.
        if ((w & ~ones) != ones * '0') return false;
    }
    for (; i < length; ++i) {
        if ((digits[i] & ~1) != '0') return false;
    }
    return true;
}

// set_bits of `length` (at least one) digits all '0' or '1', the usual
// value: its bits are stored as they are.
void set_binary(VcdValue &value, const char *digits, std::size_t length) {
    char *bits = &value.bits[0];
    std::size_t width = static_cast<std::size_t>(value.width);
    if (length >= width) {
        std::memcpy(bits, digits + (length - width), width);
        return;
    }
    std::memset(bits, '0', width - length);
    std::memcpy(bits + (width - length), digits, length);
}

// The first character from `p` on that is not '0' or '1', eight looked at
// together while they lie before `end`, the line's terminating zero.
const char *binary_end(const char *p, const char *end) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t ones = 0x0101010101010101ull, lows = 0x7F7F7F7F7F7F7F7Full;
    for (; end - p >= 8; p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        std::uint64_t other = (w & ~ones) ^ ones * '0'; // 0 in the bytes of '0' and '1'
        if (other == 0) continue;
        // The highest bit of every byte that is not 0 (no carry leaves a byte).
        std::uint64_t flagged = (((other & lows) + lows) | other) & ~lows;
        return p + __builtin_ctzll(flagged) / 8;
    }
#else
    (void)end;
#endif
    while ((*p & ~1) == '0')
        ++p;
    return p;
}

// A vector's new bits: shorter values are extended to the width with 0, or
// with x or z when their leftmost bit is x or z; longer ones keep their
// rightmost bits.
bool set_bits(VcdValue &value, const char *digits, std::size_t length) {
    if (length == 0) return false;
    if (all_binary(digits, length)) {
        set_binary(value, digits, length);
        return true;
    }
    char *bits = &value.bits[0];
    std::size_t width = static_cast<std::size_t>(value.width);
    char first = digit_table.bit[static_cast<unsigned char>(digits[0])];
    char fill = first == 'x' || first == 'z' ? first : '0';
    std::size_t skip = length > width ? length - width : 0;
    std::size_t pad = length < width ? width - length : 0;
    for (std::size_t i = 0; i < skip; ++i) {
        if (digit_table.bit[static_cast<unsigned char>(digits[i])] == 0) return false;
    }
    std::memset(bits, fill, pad);
    for (std::size_t i = skip; i < length; ++i) {
        char bit = digit_table.bit[static_cast<unsigned char>(digits[i])];
        if (bit == 0) return false;
        bits[pad + i - skip] = bit;
    }
    return true;
}

VcdValue *value_of(VcdTable &dump, const char *code) {
    long index = short_code(code);
    if (index >= 0) {
        long value = dump.short_codes[static_cast<std::size_t>(index)];
        if (value >= 0) return &dump.values[static_cast<std::size_t>(value)];
    }
    auto found = dump.codes.find(code);
    if (found == dump.codes.end()) {
        set_fault(dump, std::string("no variable has the identifier code '") + code + "'");
        return nullptr;
    }
    return &dump.values[found->second];
}

// One value change, its first word `word` (the value, and for a scalar its
// code too).
void change(VcdTable &dump, char *word, std::size_t length) {
    char kind = word[0];
    if (kind == 'b' || kind == 'B' || kind == 'r' || kind == 'R' || kind == 's' || kind == 'S') {
        // The digits stay where they are while the code is on their line,
        // as dumpers write it; one on the next line needs them kept.
        const char *digits = word + 1;
        std::size_t count = length - 1;
        const char *rest = dump.cursor;
        while (rest != nullptr && is_blank(*rest))
            ++rest;
        if (rest == nullptr || *rest == '\0') {
            dump.digits.assign(digits, count);
            digits = dump.digits.data();
        }
        char *code = next_token(dump);
        auto shown = [&] { return std::string(digits, std::min<std::size_t>(count, 40)); };
        if (code == nullptr) return set_fault(dump, "the dump ends before the code of " + shown());
        VcdValue *value = value_of(dump, code);
        if (value == nullptr) return;
        if (kind == 'b' || kind == 'B') {
            if (value->text || !set_bits(*value, digits, count))
                return set_fault(dump, "'" + shown() + "' is not a vector's value");
            ++value->changes;
        } else {
            if (count == 0) return set_fault(dump, "a real value without its digits");
            if (!value->text) return set_fault(dump, "a real value for a vector");
            value->bits.assign(digits, count);
            ++value->changes;
        }
        return;
    }
    VcdValue *value = word[1] == '\0' ? nullptr : value_of(dump, word + 1);
    if (word[1] == '\0')
        return set_fault(dump, std::string("'") + word + "' has no identifier code");
    if (value == nullptr) return;
    if (value->text || !set_bits(*value, &kind, 1)) {
        set_fault(dump, std::string("'") + word + "' is not a value change");
        return;
    }
    ++value->changes;
}

// The value of the code `code[0, length)`, its last character followed by
// the zero or a blank, or null when no variable has it.
VcdValue *known_value(VcdTable &dump, char *code, std::size_t length) {
    if (length == 1 && code[0] >= '!' && code[0] <= '~') {
        // The usual code, one character: no zero to write for short_code.
        long found = dump.short_codes[static_cast<std::size_t>(code[0] - '!')];
        return found >= 0 ? &dump.values[static_cast<std::size_t>(found)] : nullptr;
    }
    char after = code[length];
    code[length] = '\0';
    long index = length <= 2 ? short_code(code) : -1;
    VcdValue *value = nullptr;
    if (index >= 0) {
        long found = dump.short_codes[static_cast<std::size_t>(index)];
        if (found >= 0) value = &dump.values[static_cast<std::size_t>(found)];
    } else {
        auto found = dump.codes.find(code);
        if (found != dump.codes.end()) value = &dump.values[found->second];
    }
    code[length] = after;
    return value;
}

// Once the words of the line read are used up: reads the next line and, when
// it is a change of the usual form alone (`1!`, `b1010 "`), applies it and
// returns true. Any other line (a time, a keyword, several words, a fault) is
// left to next_token and change, which read it as if this had not looked.
bool quick_change(VcdTable &dump) {
    if (dump.cursor != nullptr) {
        const char *rest = dump.cursor;
        while (is_blank(*rest))
            ++rest;
        if (*rest != '\0') return false;
    }
    std::size_t length = 0;
    char *line = read_line(dump.input, &length);
    dump.cursor = line;
    if (line == nullptr) return false;
    char *end = line + length;
    dump.line_end = end;
    char kind = line[0];
    bool vector = kind == 'b' || kind == 'B';
    char bit = digit_table.bit[static_cast<unsigned char>(kind)];
    if (!vector && bit == 0) return false;
    char *digits = line + 1;
    char *code = digits;
    bool binary = false;
    if (vector) {
        code = const_cast<char *>(binary_end(digits, end));
        binary = *code == ' ' && code > digits;
        if (!binary) code = word_end(code, end);
        if (*code != ' ') return false;
        ++code;
    }
    char *stop = word_end(code, end);
    if (stop == code) return false;
    for (const char *p = stop; *p != '\0'; ++p) {
        if (!is_blank(*p)) return false; // another word
    }
    VcdValue *value = known_value(dump, code, static_cast<std::size_t>(stop - code));
    if (value == nullptr || value->text) return false;
    std::size_t count = static_cast<std::size_t>(code - 1 - digits);
    if (!vector && value->width == 1) {
        value->bits[0] = bit;
    } else if (binary) {
        set_binary(*value, digits, count);
    } else if (vector ? !set_bits(*value, digits, count) : !set_bits(*value, &kind, 1)) {
        return false; // not a value: the fault is found again
    }
    ++value->changes;
    dump.cursor = end;
    return true;
}

// Reads the changes up to the next row and puts it in `pending`; at the end
// of the dump, the rows up to its last time, one a call.
void next_row(VcdTable &dump) {
    const VcdOptions &o = dump.options;
    for (;;) {
        double grid = o.start + dump.grid_k * std::fabs(o.period);
        if (dump.next_pending) {
            // Every change up to `next` is read: the times before it see them.
            if (!dump.per_time && grid + TIME_TOLERANCE < dump.next_ns) {
                dump.grid_k += 1;
                return put_grid_row(dump, grid);
            }
            bool row =
                dump.per_time && dump.timed && dump.next != dump.now && !(o.start > dump.now_ns);
            if (row) put_row(dump, exact_ns(dump, dump.now));
            dump.now = dump.next, dump.now_ns = dump.next_ns, dump.next_pending = false;
            dump.timed = true;
            if (row) return;
        }
        if (dump.at_end) {
            if (!dump.timed || !dump.fault.empty()) break;
            if (dump.per_time) {
                dump.timed = false; // its row is the last
                if (o.start > dump.now_ns) break;
                return put_row(dump, exact_ns(dump, dump.now));
            }
            if (grid > dump.now_ns + TIME_TOLERANCE) break;
            dump.grid_k += 1;
            return put_grid_row(dump, grid);
        }
        if (quick_change(dump)) continue;
        std::size_t length = 0;
        char *word = next_token(dump, &length);
        if (word == nullptr) {
            dump.at_end = true;
            continue;
        }
        if (word[0] == '#') {
            std::uint64_t time = 0;
            if (!read_unsigned(word + 1, time)) {
                set_fault(dump, std::string("'") + word + "' is not a time");
                break;
            }
            if (dump.timed && time < dump.now) {
                set_fault(dump, std::string("the time ") + word + " is before #" +
                                    std::to_string(dump.now) + ", the time before it");
                break;
            }
            dump.next = time;
            dump.next_ns = in_ns(dump, time);
            dump.next_pending = true;
            continue;
        }
        if (word[0] == '$') {
            // $dumpvars, $dumpall, $dumpon and $dumpoff hold changes (those of
            // $dumpoff make every value x); $end closes them.
            if (std::strcmp(word, "$comment") == 0) {
                std::vector<std::string> words;
                if (!section_words(dump, "$comment", words)) break;
            }
            continue;
        }
        change(dump, word, length);
        if (!dump.fault.empty()) break;
    }
    dump.finished = true;
}

} // namespace

bool is_dump(LineReader &input) {
    std::size_t size = 0;
    const char *text = line_reader_peek(input, size);
    std::size_t at = 0;
    while (at < size && is_blank(text[at]))
        ++at;
    for (const char *keyword : header_keywords) {
        std::size_t length = std::strlen(keyword);
        if (size - at > length && std::memcmp(text + at, keyword, length) == 0 &&
            is_blank(text[at + length]))
            return true;
    }
    return false;
}

bool open_dump_as_table(LineReader &input, VcdTable &dump, const VcdOptions &options) {
    if (!is_dump(input)) return false;
    dump.input = std::move(input);
    dump.options = options;
    dump.per_time = !(std::isfinite(options.period) && options.period != 0);
    dump.short_codes.assign(CODE_CHARACTERS + CODE_CHARACTERS * CODE_CHARACTERS, -1);
    if (std::isnan(dump.options.start)) dump.options.start = -INFINITY; // every time is after it
    line_reader_open(input, dump.input.file, dump.input.limit);
    input.source = LineSource{read_dump_table, &dump};
    return true;
}

void finish_dump_as_table(LineReader &input, const VcdTable &dump) {
    if (dump.input.error != 0) input.error = dump.input.error;
    if (dump.input.too_long) {
        input.too_long = true;
        input.line_number = dump.input.line_number;
    }
}

std::size_t read_dump_table(void *context, char *to, std::size_t room) {
    VcdTable &dump = *static_cast<VcdTable *>(context);
    std::size_t given = 0;
    while (given < room) {
        if (dump.pending_at < dump.pending.size()) {
            std::size_t n = std::min(room - given, dump.pending.size() - dump.pending_at);
            std::memcpy(to + given, dump.pending.data() + dump.pending_at, n);
            given += n;
            dump.pending_at += n;
            continue;
        }
        if (dump.finished) break;
        dump.pending.clear();
        dump.pending_at = 0;
        if (!dump.header_done) {
            read_header(dump);
            if (!dump.fault.empty()) dump.finished = true;
        } else {
            next_row(dump);
        }
    }
    return given;
}
