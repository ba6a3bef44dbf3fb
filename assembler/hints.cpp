/*
 * Turns an assembly error into one line of advice, built from the statement, the word at fault,
 * the label table and where else that word occurs. The entry point first looks for causes that
 * explain several kinds of error, an odd character or an operand written as offset(base), and then
 * picks advice by the kind of error. An empty string means "no advice" throughout, so helpers are
 * tried in turn until one answers. Some helpers compare operand pointers, not text, to learn which
 * operand is meant, so the word passed in must be the statement's own pointer and not a copy.
 */
#include "assembler/hints.h"

#include "assembler/characters.h"
#include "assembler/mnemonics.h"
#include "assembler/numbers.h"
#include "assembler/operands.h"
#include "common/shown_text.h"

#include <cstring>
#include <vector>

namespace {

std::string quoted(const char *text) { return std::string("'") + text + "'"; }
std::string quoted(const std::string &text) { return "'" + text + "'"; }

bool begins_comment(const char *word) { return word != nullptr && word[0] == '#'; }
bool begins_any_comment(const char *word) {
    return begins_comment(word) || foreign_comment(word) != nullptr;
}

// The first operand that begins a comment, of this language or another (0
// to 2), or -1: the start of a comment whose words were read as operands.
int comment_operand(const Statement &statement) {
    // The index is also the number of real operands before the comment: `add r1, r2 # sum` has the
    // operands r1, r2 and #, and gives 2.
    const char *operands[] = {statement.operand1, statement.operand2, statement.operand3};
    for (int i = 0; i < 3; ++i) {
        if (begins_any_comment(operands[i])) return i;
    }
    return -1;
}

int operand_count(const Statement &statement) {
    return (statement.operand1 != nullptr) + (statement.operand2 != nullptr) +
           (statement.operand3 != nullptr);
}

// A comment after too few operands: its words stand in for the missing ones.
std::string comment_as_operands(const Statement &statement, int given) {
    // `given` is the index from comment_operand, so the operand chosen below is the word that
    // begins the comment. A marker of another language gets its own advice, since the '#' wording
    // would not fit it.
    const char *opcode = statement.opcode;
    int needed = operands_needed(find_mnemonic(opcode));
    const char *start = given == 0   ? statement.operand1
                        : given == 1 ? statement.operand2
                                     : statement.operand3;
    if (const char *marker = foreign_comment(start)) return foreign_comment_advice(marker);
    return std::string(opcode) + " takes " + std::to_string(needed) +
           " operands and the line gives " + std::to_string(given) +
           " before the '#': the comment's words were read as the rest";
}

std::string lower_case(const char *text) {
    std::string lower(text);
    // Changes ASCII letters alone, so the result does not depend on the locale.
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// An operand as the advice shows it: as written, or `stand_in` when missing.
std::string operand_or(const char *operand, const char *stand_in) {
    return operand != nullptr ? operand : stand_in;
}

// A register other than `a` and `b`, for advice that needs one to hold an
// address: r7, else r6.
std::string spare_register(const std::string &a, const std::string &b) {
    return a != "r7" && b != "r7" ? "r7" : "r6";
}

// The mnemonics of other processors that a student brings along, with what
// this one writes in their place: one line each, built from the operands.
std::string other_processor(const std::string &name, const Statement &statement) {
    // Missing operands become rA, rB and rC, which differ from one another, so a bare `sub` still
    // gets the general form below.
    std::string a = operand_or(statement.operand1, "rA");
    std::string b = operand_or(statement.operand2, "rB");
    std::string c = operand_or(statement.operand3, "rC");
    // With b = 5 and c = 3, the first form makes ~5 = -6, then -6 + 3 = -3, then ~-3 = 2. The
    // second makes ~3 = -4, then -3, then -3 + 5 = 2. When all three are the same register the
    // difference is zero, hence the last form.
    if (name == "sub") {
        // a = b - c as ~(~b + c) when a is not c, else as b + (~c + 1) when a
        // is not b; both read each source before a is written over it.
        std::string form = a != c ? "nand " + a + ", " + b + ", " + b + " / add " + a + ", " + a +
                                        ", " + c + " / nand " + a + ", " + a + ", " + a
                           : a != b ? "nand " + a + ", " + c + ", " + c + " / addi " + a + ", " +
                                          a + ", 1 / add " + a + ", " + b + ", " + a
                                    : "addi " + a + ", r0, 0";
        return "there is no sub: " + a + " = " + b + " - " + c + " is " + form +
               " (see the idioms in the README)";
    }
    if (name == "mov" || name == "move")
        return "there is no " + name + ": write add " + a + ", " + b + ", r0";
    // is_integer is asked before scan_integer, so a label or a missing value falls through to
    // movi, as does a number outside the IMM7 limits.
    if (name == "li" || name == "ldi") {
        bool small = statement.operand2 != nullptr && is_integer(b.c_str()) &&
                     scan_integer(b.c_str()) >= IMM7_MIN && scan_integer(b.c_str()) <= IMM7_MAX;
        return "there is no " + name + ": write " +
               (small ? "addi " + a + ", r0, " + b
                      : "movi " + a + ", " + b + " (two words: lui, then lli)");
    }
    // The offset 3 counts from the word after the bne: movi takes two words and jalr one, so
    // differing registers step over the whole jump.
    if (name == "beq") {
        std::string spare = spare_register(a, b);
        std::string target = operand_or(statement.operand3, "target");
        return "there is no beq: skip a jump while they differ: bne " + a + ", " + b +
               ", 3 / movi " + spare + ", " + target + " / jalr r0, " + spare + " (" + spare +
               " is changed)";
    }
    // The target is the first operand here, not the third as in beq. Naming r0 in the jalr means
    // that no return address is kept.
    if (name == "j" || name == "jmp" || name == "b") {
        std::string target = operand_or(statement.operand1, "target");
        return "there is no " + name + ": load the address, then jump: movi r7, " + target +
               " / jalr r0, r7 (r7 is changed)";
    }
    if (name == "jr") return "there is no jr: write jalr r0, " + a;
    // A nand of a value with itself inverts it, so the second nand undoes the inversion of the
    // first; `not` below needs just the one.
    if (name == "and")
        return "there is no and: write nand " + a + ", " + b + ", " + c + " / nand " + a + ", " +
               a + ", " + a;
    if (name == "not") return "there is no not: write nand " + a + ", " + b + ", " + b;
    return "";
}

// The tests run from specific slips to loose guesses and the first that fits wins, so moving one
// changes which advice a word gets.
std::string unknown_mnemonic(const Statement &statement, const LabelTable &labels,
                             const WordElsewhere &elsewhere) {
    const char *opcode = statement.opcode;
    // In `loop: # count`, the '#' stands where the mnemonic is expected.
    if (begins_comment(opcode) && statement.label != nullptr)
        return "after a label alone on its line, '#' is read as the mnemonic: put the comment on "
               "a line of its own";
    if (const char *marker = foreign_comment(opcode)) return foreign_comment_advice(marker);
    // Comparing with the original spelling keeps this advice to words that really hold a capital:
    // `ADD` is answered with add.
    std::string lower = lower_case(opcode);
    if (lower != opcode && find_mnemonic(lower.c_str()) != MNEMONIC_UNKNOWN)
        return "mnemonics are lower case: " + lower;
    if (std::strchr(opcode, ':') != nullptr)
        return "a label's ':' is followed by a blank or a tab before the mnemonic";
    // For `add#x` the part before the '#' is a mnemonic, so the advice shows 'add #'. A word that
    // starts with '#' has nothing before it to look up and is passed over.
    const char *hash = std::strchr(opcode, '#');
    if (hash != nullptr && hash != opcode &&
        find_mnemonic(std::string(opcode, hash).c_str()) != MNEMONIC_UNKNOWN)
        return "a comment's '#' follows a blank or a tab: " +
               quoted(std::string(opcode, hash) + " #");
    // `loop : add` is read as the mnemonic loop with ':' as its first operand.
    if (statement.operand1 != nullptr && statement.operand1[0] == ':')
        return "a label's ':' follows its name without a blank: " +
               quoted(std::string(opcode) + ":");
    // A statement that has a label already is not offered a second one. Otherwise the word counts
    // as a forgotten label when it is defined, or used as an operand, somewhere else.
    if (statement.label == nullptr && (label_line(labels, opcode) > 0 || elsewhere.as_operand > 0))
        return "did you mean the label " + quoted(std::string(opcode) + ":") + "?";
    // This comes before the spelling guess because `and` is one edit from both add and nand, and
    // would be answered with one of those instead of its real equivalent.
    std::string other = other_processor(lower, statement);
    if (!other.empty()) return other;
    // Takes the first mnemonic at distance 1, in table order; `nadn` leads to nand, as a swap of
    // neighbours counts as one edit. The lower-case form is compared so that capitals do not add
    // to the distance.
    for (int m = 0; m < MNEMONIC_COUNT; ++m) {
        if (edit_distance(lower.c_str(), mnemonic_name(m)) == 1)
            return "did you mean " + std::string(mnemonic_name(m)) + "?";
    }
    return "";
}

std::string not_a_register(const Statement &statement, const char *word, const LabelTable &labels) {
    if (label_line(labels, word) > 0) {
        // The pointer comparison asks whether the word is the second operand itself; the same
        // label as the first operand of a jalr gets the plain answer.
        if (find_mnemonic(statement.opcode) != OP_JALR || word != statement.operand2)
            return quoted(word) + " is a label; a register is r0 to r7";
        // The address must not be loaded into the link register, so the spare differs from it:
        // `jalr r7, func` becomes movi r6, func / jalr r7, r6.
        std::string link = operand_or(statement.operand1, "r7");
        std::string spare = spare_register(link, link);
        return "jalr jumps to the address a register holds: movi " + spare + ", " + word +
               " / jalr " + link + ", " + spare;
    }
    if (word[0] == 'R' && is_decimal_digit(word[1]))
        return "registers are written in lower case: r" + shown_text(word + 1);
    return "a register is r0 to r7, or a number 0 to 7";
}

// The defined label nearest to `name`, if one is near enough to be a slip of
// the keyboard: at most one edit in three characters, and at least one.
std::string nearest_label(const char *name, const LabelTable &labels) {
    int length = static_cast<int>(std::strlen(name));
    // Names of up to five characters allow one edit, six to eight allow two, nine to eleven three.
    int best = length / 3 > 1 ? length / 3 : 1;
    int found = -1;
    char defined[LABEL_LENGTH_MAX + 1];
    for (int n = 0; n < labels.count; ++n) {
        label_name(labels, n, defined);
        int distance = edit_distance(name, defined);
        // The first candidate may lie right at the limit; later ones must be strictly nearer, so
        // on a tie the label with the lowest index stays.
        if (distance <= best && (found < 0 || distance < best)) {
            best = distance;
            found = n;
        }
    }
    if (found < 0) return "";
    // The loop has since overwritten the buffer with later names, so the chosen one is fetched
    // again.
    label_name(labels, found, defined);
    return "did you mean " + quoted(defined) + " (line " +
           std::to_string(label_line(labels, found)) + ")?";
}

std::string offset_range(const Statement &statement, const char *word, int number) {
    // The cast to short shows a 16-bit value as signed: a distance held as 65436 is said as -100.
    if (mnemonic_facts(find_mnemonic(statement.opcode)).form == FORM_RRD)
        return "a bne target lies within -64..63 words of the word after the bne; this one is " +
               std::to_string(static_cast<short>(number)) + " away";
    std::string hint = "an offset lies in -64..63";
    // A literal number is already visible in the line, but a label's address is not, so the value
    // is spelled out for labels.
    if (word != nullptr && !is_integer(word))
        hint += "; a label used as an offset stands for its address, " +
                std::to_string(static_cast<short>(number));
    return hint;
}

// A character the word at fault holds that explains the error, read as a
// letter of the word: the no-break space of a pasted document, say.
std::string odd_character_in(const Statement &statement, const char *word, ErrorKind kind) {
    // The word at fault is looked at first and may be null; the other slots are filled just when
    // operands are missing, as no single word need be at fault then.
    const char *words[] = {word, nullptr, nullptr, nullptr};
    if (kind == ERROR_TOO_FEW_ARGS) {
        // The character joined two operands into one.
        words[1] = statement.operand1;
        words[2] = statement.operand2;
        words[3] = statement.operand3;
    }
    for (const char *w : words) {
        if (w == nullptr) continue;
        OddCharacter odd = find_odd_character(w, static_cast<long>(std::strlen(w)));
        if (odd.column >= 0)
            return odd.name + " is read as part of the word " + quoted(w) + ": " +
                   odd_character_advice(odd);
    }
    return "";
}

// An operand written OFFSET(BASE) explains every operand error of its line.
std::string base_offset_in(const Statement &statement, ErrorKind kind) {
    // These are the errors that such an operand can lead to. `lw r1, 4(r2)` is one operand short,
    // for instance, so all operands are searched instead of relying on the word at fault.
    if (kind != ERROR_TOO_FEW_ARGS && kind != ERROR_NOT_REGISTER && kind != ERROR_REGISTER_RANGE &&
        kind != ERROR_UNDEFINED_LABEL && kind != ERROR_OFFSET_RANGE)
        return "";
    for (const char *operand : {statement.operand1, statement.operand2, statement.operand3}) {
        if (operand != nullptr && is_base_offset_form(operand))
            return base_offset_advice(statement, operand);
    }
    return "";
}

std::string undefined_label(const char *word, const LabelTable &labels,
                            const WordElsewhere &elsewhere) {
    // The exact word standing as a mnemonic on another line is stronger evidence than a similar
    // label, so it is tried before the nearest name.
    if (elsewhere.as_mnemonic > 0)
        return "line " + std::to_string(elsewhere.as_mnemonic) + " begins with " + quoted(word) +
               " without a colon: a label is written " + quoted(std::string(word) + ":");
    return nearest_label(word, labels);
}

} // namespace

// Counts the insertions, deletions, replacements and swaps of neighbours that turn one text into
// the other; case matters. Time grows with the product of the lengths, memory with the length of
// `b`.
int edit_distance(const char *a, const char *b) {
    // The optimal string alignment distance: three rows of the table, the
    // one two back for the swap of two neighbours.
    std::size_t m = std::strlen(a), n = std::strlen(b);
    std::vector<int> before(n + 1), previous(n + 1), row(n + 1);
    // Row zero: making the first j characters of `b` from nothing takes j insertions.
    for (std::size_t j = 0; j <= n; ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= m; ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= n; ++j) {
            // The three candidates are a match or replacement from the diagonal, a deletion from
            // above and an insertion from the left.
            int best = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            if (previous[j] + 1 < best) best = previous[j] + 1;
            if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
            // A swap goes back two rows and two columns. For "wl" against "lw" the other
            // candidates give 2 in the last cell, while the corner value 0 plus one swap gives 1.
            // The guards on i and j keep the indexes in range and `before` unread until it holds a
            // real row.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
                before[j - 2] + 1 < best)
                best = before[j - 2] + 1;
            row[j] = best;
        }
        // After both swaps `before` holds the last row but one, `previous` the row just made, and
        // `row` an old one to overwrite. The answer is therefore read from `previous`, which is
        // also right when `a` is empty and the loop never runs.
        before.swap(previous);
        previous.swap(row);
    }
    return previous[n];
}

// Accepts `4(r2)`, `(3)` and `data(r1)`: anything before the first parenthesis, then an optional r
// and digits, then a final ')'. The register number is not checked for range, so `4(r9)` passes
// too.
bool is_base_offset_form(const char *operand) {
    const char *open = std::strchr(operand, '(');
    std::size_t length = std::strlen(operand);
    if (open == nullptr || length < 3 || operand[length - 1] != ')') return false;
    const char *base = open + 1;
    if (base[0] == 'r') ++base;
    if (!is_decimal_digit(base[0])) return false;
    while (is_decimal_digit(*base))
        ++base;
    // The digits must run right up to the closing parenthesis; `4(r2+1)` stops at the '+' and is
    // refused.
    return base == operand + length - 1;
}

// Expects an operand that is_base_offset_form accepts, as it relies on both parentheses being
// there. `sw r1, 4(r2)` yields 'sw r1, r2, 4'.
std::string base_offset_advice(const Statement &statement, const char *operand) {
    const char *open = std::strchr(operand, '(');
    std::string offset(operand, open);
    std::string base(open + 1, operand + std::strlen(operand) - 1);
    // Fills in what the short forms leave out: `(r2)` has the offset 0, and `4(2)` the base r2.
    if (offset.empty()) offset = "0";
    if (base[0] != 'r') base = "r" + base;
    int mnemonic = find_mnemonic(statement.opcode);
    // The bound is tested first, so accesses_memory is asked about real opcodes and not about
    // numbers beyond them.
    bool memory = mnemonic < OPCODE_COUNT && accesses_memory(mnemonic);
    // When the offset(base) operand is itself the first one, as in `lw 4(r2)`, no target register
    // was given and r1 stands in for it.
    std::string register_a =
        statement.operand1 != nullptr && statement.operand1 != operand ? statement.operand1 : "r1";
    std::string example =
        memory ? std::string(statement.opcode) + " " + register_a + ", " + base + ", " + offset
               : "lw r1, r2, 4";
    return "this processor writes base and offset as separate operands: " + quoted(example);
}

// Returns the bare marker, a string literal that outlives the statement, so `;sum` gives ";". The
// second character is read after a '/' has matched, so at worst it is the terminator.
const char *foreign_comment(const char *word) {
    if (word == nullptr) return nullptr;
    if (word[0] == ';') return ";";
    if (word[0] == '/' && word[1] == '/') return "//";
    if (word[0] == '/' && word[1] == '*') return "/*";
    return nullptr;
}

std::string foreign_comment_advice(const char *marker) {
    return quoted(marker) + " does not start a comment: comments begin with '#'";
}

// Applies to a number as the third operand of a three-register instruction: `add r1, r2, 10` names
// no register, and a constant was probably meant.
std::string constant_advice(const Statement &statement, const char *operand) {
    int mnemonic = find_mnemonic(statement.opcode);
    bool three_registers = mnemonic_facts(mnemonic).form == FORM_RRR;
    if (three_registers && operand == statement.operand3 && is_integer(operand))
        return "for a constant, use addi";
    return "";
}

// `word` is the operand, label or mnemonic at fault, or null when the error has none. An empty
// result means that there is nothing useful to add to the message.
std::string hint_for(const AssemblyError &error, const Statement &statement, const char *word,
                     const LabelTable &labels, const WordElsewhere &elsewhere) {
    int comment = comment_operand(statement);
    // Too few operands is the one error explained from the statement alone, so it goes on without
    // a word.
    if (word == nullptr && error.kind != ERROR_TOO_FEW_ARGS) return "";
    // Both checks come before the switch because they name the cause: a no-break space joining two
    // operands would otherwise be reported as a mere shortage of them.
    std::string odd = odd_character_in(statement, word, error.kind);
    if (!odd.empty()) return odd;
    std::string base_offset = base_offset_in(statement, error.kind);
    if (!base_offset.empty()) return base_offset;
    switch (error.kind) {
    case ERROR_TOO_FEW_ARGS:
        // Here the comment's words did not even fill the missing places; when they do, the
        // complaint is about a register or a label, and the next case gives the same advice.
        if (comment >= 0) return comment_as_operands(statement, comment);
        return std::string(statement.opcode) + " takes " +
               std::to_string(operands_needed(find_mnemonic(statement.opcode))) +
               " operands, separated by commas or blanks, and the line gives " +
               std::to_string(operand_count(statement));
    case ERROR_NOT_REGISTER:
    case ERROR_UNDEFINED_LABEL:
        if (begins_any_comment(word)) return comment_as_operands(statement, comment);
        if (error.kind == ERROR_NOT_REGISTER) return not_a_register(statement, word, labels);
        return undefined_label(word, labels, elsewhere);
    case ERROR_REGISTER_RANGE: {
        std::string constant = constant_advice(statement, word);
        return "the registers are r0 to r7" + (constant.empty() ? "" : "; " + constant);
    }
    case ERROR_OFFSET_RANGE: return offset_range(statement, word, error.number);
    case ERROR_DUPLICATE_LABEL: {
        // The table is asked for the line of the earlier definition; when it has none, no hint is
        // given.
        int first = label_line(labels, word);
        return first > 0 ? quoted(word) + " is first defined on line " + std::to_string(first) : "";
    }
    case ERROR_UNRECOGNIZED: return unknown_mnemonic(statement, labels, elsewhere);
    default: return "";
    }
}
