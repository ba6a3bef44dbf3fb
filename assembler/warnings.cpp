#include "assembler/warnings.h"

#include "assembler/characters.h"
#include "assembler/hints.h"
#include "assembler/mnemonics.h"
#include "assembler/numbers.h"
#include "assembler/operands.h"
#include "assembler/pass_one.h"
#include "assembler/statement.h"
#include "assembler/where.h"
#include "common/append_format.h"
#include "common/line_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long ADDRESS_LIMIT = 32768; // the first word whose address a 16-bit address wraps

struct Warning {
    long line = 0;
    long column = -1; // of the word at fault, -1 when there is none
    long width = 0;
    std::string text; // the source line as written
    std::string message;
    std::string hint;
};

// The statement that made the last words, for code that runs on into data
// or past the program's end.
struct LastWords {
    bool seen = false;
    bool data = false;  // .fill or .space
    bool stops = false; // halt, or a jalr or bne, which may be meant never to fall through
    Warning place;      // its mnemonic
};

// The last lui, whose low bits an lli or addi on its register may add: in
// the statement after it, or later when what stands between (an instruction
// put there against a hazard) leaves its register alone and runs straight on.
struct LastLui {
    bool open = false;    // such a lui stands before, its low bits still to come
    bool waiting = false; // and its value has low bits, said unless they are added
    int target = 0;       // its register
    Warning warning;
};

struct Scan {
    const LabelTable &labels;
    std::vector<Warning> found;
    long line = 0;
    std::string text;         // the line as written, without its line end
    const char *cut;          // the same line cut into its statement
    long words = 0;           // before the statement: the address, not wrapped
    long memory_warning = -1; // which of `found` says the program outgrows memory
    LastWords last;
    LastLui lui;
};

Warning place_of(const Scan &scan, const char *word) {
    Warning place;
    place.line = scan.line;
    place.text = scan.text;
    if (word != nullptr) {
        place.column = word - scan.cut;
        place.width = static_cast<long>(std::strlen(word));
    }
    return place;
}

void warn_at(Scan &scan, Warning place, std::string message, std::string hint = "") {
    place.message = std::move(message);
    place.hint = std::move(hint);
    scan.found.push_back(std::move(place));
}

void warn(Scan &scan, const char *word, std::string message, std::string hint = "") {
    warn_at(scan, place_of(scan, word), std::move(message), std::move(hint));
}

bool register_form(const char *operand) {
    return operand[0] == 'r' && is_decimal_digit(operand[1]);
}

int register_of(const char *operand) {
    int number = 0;
    AssemblyError ignored;
    parse_register(operand, number, ignored);
    return number;
}

// "4464 (0x1170)": a 16-bit value as the word holds it.
std::string kept(std::int16_t value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(value) & 0xFFFF);
    return std::to_string(value) + " (0x" + hex + ")";
}

// A bare number as a register, on a line that writes its registers as rN,
// or an OFFSET(BASE) form, of which only the offset is read, as the register.
// A bare 0 is left alone: r0 reads 0, so it does what the constant would
// (`bne r1, 0, loop`); where it is written, the write to r0 is warned.
void check_register(Scan &scan, const Statement &statement, const char *operand, bool r_forms) {
    std::string read_as =
        std::string(operand) + " is read as register r" + std::to_string(scan_decimal(operand));
    if (is_base_offset_form(operand))
        warn(scan, operand, read_as, base_offset_advice(statement, operand));
    else if (r_forms && is_integer(operand) && scan_decimal(operand) != 0)
        warn(scan, operand, read_as, constant_advice(statement, operand));
}

// A number that is not what its text says: a label's name, an OFFSET(BASE)
// form, digits followed by more, or a value cut to fit its field. True when
// it warned.
bool check_number(Scan &scan, const Statement &statement, const char *operand, char role,
                  int mnemonic) {
    if (!is_integer(operand)) return false;
    std::int32_t value = scan_integer(operand);
    std::string read_as = std::string(operand) + " is read as the number " + std::to_string(value);
    std::int16_t address = 0;
    if (lookup_label(scan.labels, operand, address)) {
        warn(scan, operand,
             read_as + ", not as the label defined on line " +
                 std::to_string(label_line(scan.labels, operand)));
        return true;
    }
    if (is_base_offset_form(operand)) {
        warn(scan, operand, read_as, base_offset_advice(statement, operand));
        return true;
    }
    const char *rest = integer_end(operand);
    // A comment may follow the digits without a blank; a character outside
    // ASCII there has a warning of its own.
    bool ascii = find_odd_character(rest, static_cast<long>(std::strlen(rest))).column < 0;
    if (*rest != '\0' && *rest != '#' && ascii) {
        bool negative = false;
        bool octal = skip_space_and_sign(operand, negative)[0] == '0' && is_decimal_digit(*rest);
        warn(scan, operand, read_as,
             octal ? "a leading 0 makes a number octal, and 8 and 9 are no octal digits"
                   : "the rest, " + std::string(rest) + ", is not part of the number");
        return true;
    }
    if (*rest != '\0' && *rest != '#') return true; // the character's warning

    std::int16_t value16 = to_int16(value);
    bool cut = role == 'V' || role == 'N' ? value < -32768 || value > 65535 : value16 != value;
    if (cut) {
        warn(scan, operand,
             std::string(operand) + " is cut to 16 bits: " + kept(value16) + " is kept");
        return true;
    }
    bool four_bits = mnemonic == MNEMONIC_SYS || mnemonic == MNEMONIC_EXC;
    if (four_bits && (value16 & 0xF) != value16) {
        warn(scan, operand,
             std::string(operand) + " is cut to the four bits of " + statement.opcode + ": " +
                 std::to_string(value16 & 0xF) + " is kept");
        return true;
    }
    return false;
}

// lui keeps the upper ten bits of its value and lli adds the lower six: one
// alone drops what the other would keep. Silent when they come as a pair on
// one register (lui rA, v then lli rA, v, as movi writes it), or when an
// addi rA, rA follows the lui with the low bits; also with statements
// between that neither write rA nor leave the straight way (a branch, a
// jump, a halt or exc, data).
void check_split_constant(Scan &scan, const Statement &statement, int mnemonic, bool warned) {
    LastLui &lui = scan.lui;
    bool split = mnemonic == OP_LUI || mnemonic == MNEMONIC_LLI || mnemonic == OP_ADDI;
    int target = split ? register_of(statement.operand1) : -1;
    bool on_lui = lui.open && target == lui.target;
    bool completes = on_lui && (mnemonic == MNEMONIC_LLI ||
                                (mnemonic == OP_ADDI && register_of(statement.operand2) == target));
    Writes writes = mnemonic_facts(mnemonic).writes;
    bool writes_target = (writes == WRITES_REGISTER || writes == WRITES_LINK) &&
                         statement.operand1 != nullptr &&
                         register_of(statement.operand1) == lui.target;
    bool leaves = writes == WRITES_BRANCH || writes == WRITES_LINK || writes == WRITES_DATA ||
                  mnemonic == MNEMONIC_HALT || mnemonic == MNEMONIC_EXC;
    // A later lui is followed in its place.
    bool stands_between = lui.open && !completes && !writes_target && !leaves;
    if (!stands_between || mnemonic == OP_LUI) {
        if (lui.waiting && !completes) scan.found.push_back(lui.warning);
        lui.waiting = lui.open = false;
    }
    if (mnemonic != OP_LUI && mnemonic != MNEMONIC_LLI) return;
    std::int16_t value = 0;
    AssemblyError ignored;
    parse_value(statement.operand2, scan.labels, value, ignored);
    std::string whole = std::string("for all of it, movi ") + statement.operand1 + ", " +
                        statement.operand2 + " (lui, then lli of the same value)";
    if (mnemonic == OP_LUI) {
        lui.open = true;
        lui.target = target;
        // Said once the next statement shows that nothing adds the low bits.
        lui.waiting = !warned && (value & 0x3F) != 0;
        lui.warning = place_of(scan, statement.operand2);
        lui.warning.message = std::string("lui keeps only the upper ten bits of ") +
                              statement.operand2 + ": " + statement.operand1 + " becomes " +
                              kept(static_cast<std::int16_t>(value & ~0x3F));
        lui.warning.hint = whole;
    } else if (!warned && !on_lui && (value & ~0x3F) != 0) {
        warn(scan, statement.operand2,
             std::string("lli adds only the low six bits of ") + statement.operand2 + ": " +
                 std::to_string(value & 0x3F),
             whole);
    }
}

// The first word after the operands `statement` takes, in the line as
// written (whose NUL, if any, ends it); null when there is none.
const char *ignored_word(const Scan &scan, const Statement &statement, int needed, long &column) {
    const char *operands[] = {statement.operand1, statement.operand2, statement.operand3};
    const char *last = needed == 0 ? statement.opcode : operands[needed - 1];
    if (std::strchr(last, '#') != nullptr) return nullptr; // a comment begun without a blank
    const char *line = scan.text.c_str();
    long length = static_cast<long>(std::strlen(line));
    for (long at = last - scan.cut + static_cast<long>(std::strlen(last)); at < length; ++at) {
        char c = line[at];
        if (c != ' ' && c != '\t' && c != ',' && c != '\n') {
            column = at;
            return line + at;
        }
    }
    return nullptr;
}

void check_ignored_words(Scan &scan, const Statement &statement, int mnemonic, int needed) {
    long column = 0;
    const char *word = ignored_word(scan, statement, needed, column);
    if (word == nullptr || word[0] == '#') return;
    long width = static_cast<long>(std::strcspn(word, " \t,\n"));
    // A character outside ASCII there has a warning of its own.
    if (find_odd_character(word, width).column >= 0) return;
    std::string shown(word, static_cast<std::size_t>(width));
    std::string takes = needed == 0   ? "no operands"
                        : needed == 1 ? "1 operand"
                                      : std::to_string(needed) + " operands";
    const char *marker = foreign_comment(word);
    std::string hint = marker != nullptr           ? foreign_comment_advice(marker)
                       : mnemonic == MNEMONIC_FILL ? "one .fill a line for each word"
                                                   : "";
    Warning place = place_of(scan, nullptr);
    place.column = column;
    place.width = width;
    warn_at(scan, place,
            shown + " and what follows are ignored: " + statement.opcode + " takes " + takes, hint);
}

// Registers that make an instruction do nothing it was written for.
void check_registers_used(Scan &scan, const Statement &statement, int mnemonic) {
    if (mnemonic == OP_BNE && register_of(statement.operand1) == register_of(statement.operand2)) {
        warn(scan, statement.operand2,
             std::string("bne ") + statement.operand1 + ", " + statement.operand2 +
                 " never branches: a register always equals itself",
             "to jump whatever the registers hold, see the idioms in the README");
        return;
    }
    bool writes = mnemonic_facts(mnemonic).writes == WRITES_REGISTER;
    if (!writes || register_of(statement.operand1) != 0) return;
    bool nop = mnemonic == OP_ADD && register_of(statement.operand2) == 0 &&
               register_of(statement.operand3) == 0;
    if (!nop)
        warn(scan, statement.operand1,
             std::string("r0 always reads 0: what this ") + statement.opcode +
                 " writes into it is lost");
}

void check_size(Scan &scan, const Statement &statement, int mnemonic) {
    std::int16_t size = 0;
    AssemblyError ignored;
    statement_size(statement, mnemonic, size, ignored);
    long after = scan.words + size;
    if (scan.words <= MEMORY_SIZE && after > MEMORY_SIZE) {
        scan.memory_warning = static_cast<long>(scan.found.size());
        warn(scan, statement.opcode, ""); // the message waits for the program's length
    }
    if (scan.words <= ADDRESS_LIMIT && after > ADDRESS_LIMIT)
        warn(scan, statement.opcode,
             "word 32768 lies past address 32767: its address wraps to -32768, and the "
             "addresses after it go on from there");
    scan.words = after;
}

bool halts(const Scan &scan, const Statement &statement, int mnemonic) {
    if (mnemonic == MNEMONIC_HALT) return true;
    if (mnemonic != MNEMONIC_EXC && mnemonic != MNEMONIC_FILL) return false;
    std::int16_t value = 0;
    AssemblyError ignored;
    parse_value(statement.operand1, scan.labels, value, ignored);
    Word word = mnemonic == MNEMONIC_EXC ? encode_exc(value) : value & 0xFFFF;
    return word == HALT_WORD;
}

// Code that runs on into data: the last instruction before a .fill or
// .space that neither halts nor may leave by a branch or a jump.
void check_flow(Scan &scan, const Statement &statement, int mnemonic) {
    Writes writes = mnemonic_facts(mnemonic).writes;
    bool data = writes == WRITES_DATA;
    LastWords &last = scan.last;
    if (data && last.seen && !last.data && !last.stops && !halts(scan, statement, mnemonic)) {
        std::string name = last.place.text.substr(static_cast<std::size_t>(last.place.column),
                                                  static_cast<std::size_t>(last.place.width));
        warn_at(scan, last.place,
                "after this " + name + " the machine runs on into the data of line " +
                    std::to_string(scan.line),
                "end the code with halt, or leave it by a bne or a jalr");
    }
    last.seen = true;
    last.data = data;
    // A bne or a jalr may be meant never to fall through.
    last.stops =
        writes == WRITES_BRANCH || writes == WRITES_LINK || halts(scan, statement, mnemonic);
    last.place = place_of(scan, statement.opcode);
}

void check_statement(Scan &scan, const Statement &statement) {
    if (statement.label != nullptr && is_integer(statement.label))
        warn(scan, statement.label,
             std::string("label ") + statement.label +
                 " begins with a digit, so no operand can name it: there it is read as a number",
             "begin a label with a letter");
    if (statement.opcode == nullptr) return;
    int mnemonic = find_mnemonic(statement.opcode);
    std::string roles = form_letters(mnemonic_facts(mnemonic).form);
    const char *operands[] = {statement.operand1, statement.operand2, statement.operand3};
    int needed = static_cast<int>(roles.size());
    bool r_forms = false;
    for (int i = 0; i < needed; ++i)
        r_forms = r_forms || (roles[i] == 'R' && register_form(operands[i]));
    bool value_warned = false;
    for (int i = 0; i < needed; ++i) {
        if (roles[i] == 'R')
            check_register(scan, statement, operands[i], r_forms);
        else
            value_warned = check_number(scan, statement, operands[i], roles[i], mnemonic);
    }
    check_split_constant(scan, statement, mnemonic, value_warned);
    check_ignored_words(scan, statement, mnemonic, needed);
    check_registers_used(scan, statement, mnemonic);
    check_size(scan, statement, mnemonic);
    check_flow(scan, statement, mnemonic);
}

// The bytes of a line, outside its comment: a NUL, and characters outside
// printable ASCII.
void check_bytes(Scan &scan, const char *line, long length) {
    long comment = comment_start(line, length);
    const void *nul = std::memchr(line, '\0', static_cast<std::size_t>(comment));
    long end = nul != nullptr ? static_cast<const char *>(nul) - line : comment;
    if (nul != nullptr) {
        Warning place = place_of(scan, nullptr);
        place.column = end;
        place.width = 1;
        warn_at(scan, place,
                "a NUL byte at column " + std::to_string(end + 1) +
                    " ends what is read of this line: the rest is dropped");
    }
    OddCharacter odd = find_odd_character(line, end);
    if (odd.column >= 0) {
        Warning place = place_of(scan, nullptr);
        place.column = odd.column;
        place.width = odd.bytes;
        warn_at(scan, place, "outside a comment, " + odd.name + " is read as part of a word",
                odd_character_advice(odd));
    }
}

void finish(Scan &scan) {
    if (scan.lui.waiting) scan.found.push_back(scan.lui.warning);
    const LastWords &last = scan.last;
    if (last.seen && !last.data && !last.stops) {
        std::string name = last.place.text.substr(static_cast<std::size_t>(last.place.column),
                                                  static_cast<std::size_t>(last.place.width));
        warn_at(scan, last.place,
                "the program ends after this " + name +
                    " without halt: the machine runs on past its last word",
                "end the program with halt");
    }
    if (scan.memory_warning >= 0)
        scan.found[static_cast<std::size_t>(scan.memory_warning)].message =
            "the program is " + std::to_string(scan.words) +
            " words long and the simulators load the first " + std::to_string(MEMORY_SIZE) +
            ": word " + std::to_string(MEMORY_SIZE) + ", here, and those after it are left out";
    std::stable_sort(scan.found.begin(), scan.found.end(),
                     [](const Warning &a, const Warning &b) { return a.line < b.line; });
}

} // namespace

int append_warnings(std::string &out, std::FILE *source, const char *source_name,
                    const LabelTable &labels) {
    Scan scan{labels, {}, 0, "", nullptr, 0, -1, {}, {}};
    LineReader reader;
    line_reader_open(reader, source);
    line_reader_rewind(reader);
    std::size_t length = 0;
    std::vector<char> cut;
    while (char *line = read_line(reader, &length)) {
        ++scan.line;
        std::size_t shown = length > 0 && line[length - 1] == '\n' ? length - 1 : length;
        scan.text.assign(line, shown);
        cut.assign(line, line + length + 1);
        scan.cut = cut.data();
        check_bytes(scan, line, static_cast<long>(shown));
        Statement statement{};
        if (split_statement(cut.data(), length, statement)) check_statement(scan, statement);
    }
    finish(scan);
    for (const Warning &warning : scan.found) {
        out += "warning: " + warning.message + "\n";
        append_source_line(out, source_name, warning.line, warning.text.c_str(), warning.column,
                           warning.width);
        append_hint(out, warning.hint);
    }
    int count = static_cast<int>(scan.found.size());
    if (count > 0) append_format(out, "%d warning%s\n", count, count == 1 ? "" : "s");
    return count;
}
