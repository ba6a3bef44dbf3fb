// Writes the cases of the old-versus-new run (scripts/differential.sh): one
// folder per case, DIR/<program>/<kind>-<n>/, holding the files its command
// reads, and the list DIR/cases, one line per case: the case id
// (<program>/<kind>-<n>), a tab, and one shell command line, to be run inside
// the case's folder with the programs on PATH and standard input empty.
//
// usage: gen_cases DIR COUNT
//
// COUNT scales the number of generated cases of each kind (200 gives some
// eight thousand). Every case draws from a pseudo-random sequence seeded by its
// own id, so a case's files depend on nothing else: a larger COUNT only adds
// cases. The inputs are meant to reach every path of the programs, the odd
// ones most: assembly sources valid and broken, machine code in every spacing
// the loader takes, table files with roles, quotes, odd times and line ends,
// and command lines of every shape, including words that begin with `-`.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/isa.h"
#include "bench/xorshift.h"

namespace {

namespace fs = std::filesystem;

// --- drawing -----------------------------------------------------------------

struct Random {
    // Must not be zero: an xorshift sequence started at zero stays there.
    std::uint32_t state;
};

Random random_for(const std::string &id) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    // Bytes are taken as unsigned, so an id hashes alike whether the platform's char is signed or
    // not.
    for (char c : id)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return Random{hash == 0 ? 1u : hash};
}

// The step beneath the helpers below. Each draw depends on those before it, so adding, removing or
// moving one changes what the rest of that case draws, and with it the files.
std::uint32_t next(Random &random) { return xorshift(random.state); }

// Gives 0 to n - 1. n must be positive, since a remainder by zero is undefined; callers with a
// list that may be empty test it first.
int below(Random &random, int n) {
    return static_cast<int>(next(random) % static_cast<std::uint32_t>(n));
}

// Both ends are included: -64 and 63 draw from 128 values. Equal ends still use up a draw.
int between(Random &random, int low, int high) { return low + below(random, high - low + 1); }

// True for the draws 0 to percent - 1 out of 0 to 99, so 15 means 15 in a hundred.
bool chance(Random &random, int percent) { return below(random, 100) < percent; }

// The length comes from the array's type, so it cannot disagree with the list. A plain pointer
// does not fit, and such a list needs its own count.
template <std::size_t N> const char *pick(Random &random, const char *const (&list)[N]) {
    return list[below(random, static_cast<int>(N))];
}

// Cuts the text at 511 characters, so long lines and whole files are built from std::string
// instead. The arguments must match the pattern as for printf.
std::string format(const char *pattern, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

// --- cases -------------------------------------------------------------------

struct CaseList {
    // The folder that the case ids are paths under.
    fs::path root;
    // Open while the cases are generated; main opens and closes it.
    std::FILE *list;
};

// One case while it is being made. It carries its own sequence, so the order in which cases are
// generated does not affect their contents.
struct Case {
    std::string id;
    fs::path dir;
    Random random;
};

// Makes the folder and seeds the sequence. The id must be unique in the run: two cases with the
// same id would share a folder and overwrite each other's files.
Case open_case(const CaseList &cases, const std::string &program, const std::string &kind) {
    Case c{program + "/" + kind, {}, {}};
    // The slash in the id gives two levels of folders, one for the program and one for the case.
    c.dir = cases.root / c.id;
    fs::create_directories(c.dir);
    c.random = random_for(c.id);
    return c;
}

// Pads to four digits, so 7 gives valid-0007 for the kind "valid". Larger numbers grow wider and
// stay distinct.
std::string numbered(const char *kind, int n) { return format("%s-%04d", kind, n); }

// Written in binary and by length, so carriage returns and zero bytes reach the disk as they
// stand. A file that cannot be written ends the program with status 2, as a partial case would
// mislead the run.
void put_file(const Case &c, const std::string &name, const std::string &text) {
    std::FILE *file = std::fopen((c.dir / name).c_str(), "wb");
    // The close is part of the test, since buffered data may fail to reach the disk only then.
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "gen_cases: cannot write %s\n", (c.dir / name).c_str());
        std::exit(2);
    }
}

// The command must hold no line feed, because the list has one line per case.
void put_command(const CaseList &cases, const Case &c, const std::string &command) {
    std::fprintf(cases.list, "%s\t%s\n", c.id.c_str(), command.c_str());
}

std::string joined(const std::vector<std::string> &words) {
    std::string line;
    for (const std::string &word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

// The lines of a text with LF, CR LF or mixed ends, the last one at times
// without its line feed.
std::string with_line_ends(Random &random, const std::vector<std::string> &lines) {
    int style = below(random, 10); // 0: all CR LF, 1: mixed, else LF
    std::string text;
    // The mixed style draws once for each line; the other styles draw nothing here, because the
    // test stops before the call.
    for (const std::string &line : lines)
        text += line + (style == 0 || (style == 1 && chance(random, 50)) ? "\r\n" : "\n");
    if (!text.empty() && chance(random, 10)) {
        text.pop_back();
        // After a CR LF end has lost its line feed, half the cases keep the carriage return, so
        // the file ends in a lone CR.
        if (!text.empty() && text.back() == '\r' && chance(random, 50)) text.pop_back();
    }
    return text;
}

// --- assembly sources ----------------------------------------------------------

struct Label {
    // Without the colon that defines it.
    std::string name;
    // Counted in words from the start of the program, as the planned statements take them.
    int address;
};

// The lines have no line ends, which with_line_ends adds. The labels are kept beside them so that
// later steps can refer to names the source defines.
struct Source {
    std::vector<std::string> lines;
    std::vector<Label> labels;
};

// Sixteen draws in twenty give the plain form r0 to r7; the other four give one odd spelling each,
// of the same register number.
std::string reg(Random &random) {
    int r = below(random, 8);
    switch (below(random, 20)) {
    case 0: return format("%d", r);
    case 1: return format("0%d", r);  // octal-looking, still decimal to a register
    case 2: return format("r%dx", r); // digits read as far as they go
    case 3: return format("r0%d", r);
    default: return format("r%d", r);
    }
}

// A number in -64..63 in one of the forms the assembler reads.
std::string small_number(Random &random, int value) {
    // The sign is written apart from the digits, because the hexadecimal and octal conversions
    // take unsigned numbers: -10 becomes -0xa or -012.
    int magnitude = value < 0 ? -value : value;
    const char *sign = value < 0 ? "-" : "";
    switch (below(random, 8)) {
    case 0: return format("%s0x%x", sign, magnitude);
    case 1: return format("%s0X%X", sign, magnitude);
    case 2: return format("%s0%o", sign, magnitude);
    case 3: return value < 0 ? format("%d", value) : format("+%d", value);
    default: return format("%d", value);
    }
}

// Any value: sixteen bits in some form, or one held at the 32-bit range.
std::string any_number(Random &random) {
    static const char *const ODD[] = {"65535",       "-32768", "0x7fffffff", "99999999999",
                                      "-2147483649", "0xFFFF", "0177777",    "08",
                                      "018",         "-0",     "0x0",        "65536"};
    if (chance(random, 15)) return pick(random, ODD);
    // Spans both readings of sixteen bits, signed from -32768 and unsigned up to 65535. The
    // hexadecimal and octal forms below mask it, so -1 is written as 0xffff.
    int value = between(random, -32768, 65535);
    switch (below(random, 4)) {
    case 0: return format("0x%x", value & 0xFFFF);
    case 1: return format("0%o", value & 0xFFFF);
    default: return format("%d", value);
    }
}

std::string label_name(Random &random, int k) {
    static const char *const STEMS[] = {"loop", "next", "done", "L", "x_", "Data", "fn", "skip"};
    // k is the statement's place in the plan. No stem ends in a digit, so names with different k
    // differ, and a program does not define one twice by chance.
    std::string name = format("%s%d", pick(random, STEMS), k);
    // Padding a shorter name keeps it distinct: fn3 becomes fn3 followed by twelve q's.
    if (chance(random, 5)) name.resize(15, 'q');             // the longest a label may be
    if (chance(random, 3)) name = "a:" + name.substr(0, 13); // colons inside are kept
    return name;
}

const char *separator(Random &random) {
    static const char *const SEPARATORS[] = {", ", ",", " ", "\t", " ,  ", ",,"};
    return chance(random, 70) ? ", " : pick(random, SEPARATORS);
}

// A label near `from` (a bne target must lie within -64..63 of the next word),
// or none.
const Label *label_within(Random &random, const std::vector<Label> &labels, int from) {
    // `from` is the address after the branch. For a bne at 10 it is 11, so a label at 5 lies at -6
    // and is in reach, while one at 80 lies at 69 and is not.
    std::vector<const Label *> near;
    for (const Label &label : labels)
        if (label.address - from >= IMM7_MIN && label.address - from <= IMM7_MAX)
            near.push_back(&label);
    // The result points into the caller's vector and holds until that vector changes.
    return near.empty() ? nullptr : near[below(random, static_cast<int>(near.size()))];
}

std::string value_operand(Random &random, const std::vector<Label> &labels) {
    // The test for an empty list comes first, since there would be no label to draw.
    if (!labels.empty() && chance(random, 35))
        return labels[below(random, static_cast<int>(labels.size()))].name;
    return any_number(random);
}

// Must match the cases of statement(): the draws are 0 to 16, and 16 reaches the default, halt.
constexpr int STATEMENT_KINDS = 17;

// The number of words a statement of `kind` takes, drawn for `.space`.
int statement_words(Random &random, int kind) {
    if (kind == 11) return 2; // movi
    if (kind == 13) return between(random, 1, 12);
    return 1;
}

// The text of one statement of `kind` taking `words` words at `address`.
std::string statement(Random &random, const std::vector<Label> &labels, int kind, int words,
                      int address) {
    // Three registers are drawn for each kind, used or not. The declarations run from left to
    // right, which keeps the sequence fixed.
    std::string a = reg(random), b = reg(random), c = reg(random);
    std::string sep = separator(random);
    switch (kind) {
    case 0: return "add\t" + a + sep + b + sep + c;
    case 1: return "nand " + a + sep + b + sep + c;
    case 2:
    case 3: return "addi\t" + a + sep + b + sep + small_number(random, between(random, -64, 63));
    case 4:
    case 5: {
        std::string offset = small_number(random, between(random, -64, 63));
        for (const Label &label : labels)
            if (label.address < 64 && chance(random, 20)) offset = label.name;
        return std::string(kind == 4 ? "lw\t" : "sw\t") + a + sep + b + sep + offset;
    }
    case 6:
    case 7: {
        // The displacement counts from the word after the branch, so that is where the search
        // starts.
        const Label *target = label_within(random, labels, address + 1);
        bool named = target != nullptr && chance(random, 80);
        return "bne\t" + a + sep + b + sep +
               (named ? target->name : small_number(random, between(random, -8, 8)));
    }
    case 8: return "jalr\t" + a + sep + b;
    case 9: return "lui\t" + a + sep + value_operand(random, labels);
    case 10: return "lli " + a + sep + value_operand(random, labels);
    case 11: return "movi\t" + a + sep + value_operand(random, labels);
    case 12: return ".fill\t" + value_operand(random, labels);
    case 13: return format(".space %d", words);
    // Uses the size drawn when the program was planned; a new draw here would shift the labels
    // behind it.
    case 14: return chance(random, 50) ? "nop" : format("sys %d", below(random, 20));
    case 15: return format("exc %d", below(random, 20));
    default: return "halt";
    }
}

// A valid program. Its statements and labels are placed first, so that
// branches and values may name labels defined before and after them.
Source valid_source(Random &random) {
    // A statement whose place is settled and whose text is not yet written. `alone` matters for a
    // labelled one: it puts the label on a line of its own.
    struct Planned {
        int kind, words, address;
        bool labelled, alone;
        std::string name;
    };
    Source source;
    std::vector<Planned> plan;
    int address = 0;
    for (int i = between(random, 2, 40); i > 0; --i) {
        Planned p{
            below(random, STATEMENT_KINDS), 1, address, chance(random, 30), chance(random, 15), ""};
        // Needs the kind, and must come before the address moves on by it.
        p.words = statement_words(random, p.kind);
        if (p.labelled) {
            p.name = label_name(random, static_cast<int>(plan.size()));
            // The name is recorded in the plan for the text and in the source for other statements
            // to refer to.
            source.labels.push_back({p.name, address});
        }
        plan.push_back(p);
        address += p.words;
    }
    bool beyond_memory = chance(random, 5);
    bool halts = chance(random, 85);
    // Counts the halt and the space that are appended at the end. With 20 words planned and a
    // halt, the halt is at 20, the space fills 21 to 620 and far is at 621.
    if (beyond_memory) source.labels.push_back({"far", address + (halts ? 1 : 0) + 600});

    static const char *const COMMENTS[] = {
        "# a comment", "\t# indented comment", "#", "   ", "", "#no blank after the mark"};
    static const char *const TAILS[] = {"", "", "", "\t# done", " # step", "\t\t#x"};
    for (const Planned &p : plan) {
        if (chance(random, 15)) source.lines.push_back(pick(random, COMMENTS));
        // By now source.labels holds the labels of the whole program, those further down included.
        std::string text = statement(random, source.labels, p.kind, p.words, p.address);
        std::string indent = chance(random, 80) ? "\t" : (chance(random, 50) ? "  " : "");
        if (!p.labelled) {
            source.lines.push_back(indent + text + pick(random, TAILS));
        } else if (p.alone) { // a label alone names the next address
            source.lines.push_back(p.name + ":");
            source.lines.push_back(indent + text);
        } else {
            source.lines.push_back(p.name + ":" + (chance(random, 70) ? "\t" : " ") + text +
                                   pick(random, TAILS));
        }
    }
    if (halts) source.lines.push_back("\thalt");
    if (beyond_memory) {
        source.lines.push_back("\t.space 600"); // more than the simulators' 512 words
        source.lines.push_back("far:\t.fill 7");
    }
    return source;
}

// Lines that each make one kind of assembler error, or come close, by kind.
struct BrokenLines {
    // Names the kind in ASSEMBLER_ERRORS and in the case ids, so a new spelling here needs the
    // same one there.
    const char *error;
    std::vector<const char *> lines;
};

// Kinds that depend on the source or on a drawn length (duplicate, long-label, bne-range,
// long-line) are not in this table; broken_lines makes them.
const BrokenLines BROKEN_LINES[] = {
    {"few",
     {"addi r1, r2", "add r1, r2", "nand r1", "lw r1, r0", "sw r2", "bne r1, r2", "lui r1",
      "movi r1", "lli r3", "jalr r1", ".fill", ".space", "add", "sys", "exc"}},
    {"not-register",
     {"add R1, r2, r3", "addi x, r1, 1", "lw r1, rx, 0", "jalr ra, r0", "add r1, r2, #",
      "nand r1, , r2"}},
    {"register-range",
     {"add r8, r1, r2", "addi r1, 9, 0", "add r1, r2, r65536", "nand 010, r1, r2", "add -1, r1, r2",
      "lw r1, r99999999999, 0", "sw r1, 65536, 0"}},
    {"offset-range",
     {"addi r1, r1, 64", "addi r1, r1, -65", "lw r1, r0, 0x40", "sw r1, r0, 100",
      "addi r1, r1, 65535", "lw r2, r1, -0x41"}},
    {"undefined",
     {"bne r1, r2, nowhere", "lui r1, missing", ".fill lopp", "movi r2, Loop",
      "addi r1, r1, nolabel", "lw r1, r0, data"}},
    {"unknown-opcode",
     {"foo r1", "mov r1, r2", "addi.", "Add r1, r2, r3", "jmp loop", ".word 5", "ret"}},
    {"upper-case",
     {"ADDI r1, r1, 1", "HALT", "Nop", "add R1, R2, R3", "LW r1, r0, 0", "Movi r1, 5", ".FILL 3"}},
    {"semicolon",
     {"; comment", "addi r1, r1, 1 ; dec", "nop ; x", ";", "add r1, r2 ; r3", "loop: ; here"}},
    {"label-comment", {"loop:   # count down", "x: #", "end:\t#"}},
    {"short-comment",
     {"addi r3, r3   # dec", "add r1, r2 # sum", "lw r1 # load", "bne r1, r0 # back"}},
    {"odd-number",
     {"addi r1, r0, 08", "addi r1, r0, 0x", "lui r1, 1e3", ".fill --5", ".fill 0x1FFFF",
      ".fill 99999999999", "addi r1, r0, 09", ".fill +-1", ".space 1e2", "movi r1, 0xg",
      "addi r1, r0, - 5", ".fill 0x", "lli r1, 077777777777"}},
    {"space-text", {".space abc", ".space r1", ".space x1", ".space -x"}},
    {"space-range", {".space 0", ".space -1", ".space 0x0", ".space 65536", ".space -32768"}},
    // bytes a text editor would not write
    {"control", {"\tnop\fx", "\tadd r1,\vr2, r3", "\thalt\r\r", "\taddi r1, r1, 1\x7f"}},
};

std::vector<std::string> broken_lines(Random &random, const std::string &error,
                                      const Source &source) {
    // The table is searched first, then the kinds that are made here. A name known to neither
    // gives no lines, and plant then leaves the source as it was.
    for (const BrokenLines &kind : BROKEN_LINES) {
        if (error != kind.error) continue;
        // The zero byte is added as a character, because a string literal passed as a C string
        // would end there.
        if (error == "control" && chance(random, 30)) return {std::string("\tnop") + '\0' + "x"};
        return {kind.lines[below(random, static_cast<int>(kind.lines.size()))]};
    }
    if (error == "duplicate") {
        // A source without labels has none to repeat, so a pair of its own is supplied.
        if (source.labels.empty()) return {"twice:\tnop", "twice:\thalt"};
        return {source.labels[below(random, static_cast<int>(source.labels.size()))].name +
                ":\tnop"};
    }
    // Starts at 16, one more than the longest name label_name makes.
    if (error == "long-label") return {std::string(between(random, 16, 40), 'k') + ":\tnop"};
    if (error == "bne-range") {
        // A target beyond the reach of the 7-bit displacement.
        std::string target = source.labels.empty() ? "64" : source.labels[0].name;
        // A label above these 70 words lies at least 71 words behind the word after the branch,
        // past -64. Without labels the number 64 is used, one more than the field holds.
        return {"\t.space 70", "\tbne r1, r2, " + target};
    }
    if (error == "long-line") // read in pieces of 999: the rest becomes a statement
        return {"\tnop # " + std::string(between(random, 990, 2100), 'w')};
    return {};
}

// Each name gets cases of its own and can be drawn for the mixed ones. broken_lines must know it.
const char *const ASSEMBLER_ERRORS[] = {
    "few",         "duplicate",     "long-label",     "space-text",
    "space-range", "not-register",  "register-range", "offset-range",
    "bne-range",   "undefined",     "unknown-opcode", "upper-case",
    "semicolon",   "label-comment", "short-comment",  "odd-number",
    "long-line",   "control"};

std::string source_text(Random &random, const Source &source) {
    return with_line_ends(random, source.lines);
}

// The lines of one error kind, put anywhere in the source.
void plant(Random &random, Source &source, const std::string &error) {
    std::vector<std::string> bad = broken_lines(random, error, source);
    // One place more than there are lines, so the last draw puts them at the end. Lines that
    // belong together stay next to each other.
    int at = below(random, static_cast<int>(source.lines.size()) + 1);
    // The addresses recorded in source.labels are not moved by what is inserted.
    source.lines.insert(source.lines.begin() + at, bad.begin(), bad.end());
}

std::string machine_code_lines(Random &random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += format("%04x\n", next(random) & 0xFFFF);
    return text;
}

void assembler_cases(const CaseList &cases, int count) {
    // The number is part of the id and the seed, so raising the count leaves the earlier cases as
    // they are.
    for (int n = 0; n < 4 * count; ++n) {
        Case c = open_case(cases, "assembler", numbered("valid", n));
        put_file(c, "prog.asm", source_text(c.random, valid_source(c.random)));
        put_command(cases, c,
                    chance(c.random, 10) ? "assembler prog.asm /dev/stdout"
                                         : "assembler prog.asm prog.hex");
    }
    for (const char *error : ASSEMBLER_ERRORS) {
        // The added one keeps at least one case of each kind when COUNT is below 4. A COUNT of 200
        // gives 51 for each.
        for (int n = 0; n < count / 4 + 1; ++n) {
            Case c =
                open_case(cases, "assembler", numbered((std::string("error-") + error).c_str(), n));
            Source source = valid_source(c.random);
            plant(c.random, source, error);
            put_file(c, "prog.asm", source_text(c.random, source));
            put_command(cases, c, "assembler prog.asm prog.hex");
        }
    }
    // Sources of lines drawn from every kind above, valid and broken mixed.
    for (int n = 0; n < count; ++n) {
        Case c = open_case(cases, "assembler", numbered("mixed", n));
        Source source = valid_source(c.random);
        // The same kind may be drawn twice, and each planting may land among the lines of an
        // earlier one.
        for (int k = between(c.random, 1, 4); k > 0; --k)
            plant(c.random, source, pick(c.random, ASSEMBLER_ERRORS));
        put_file(c, "prog.asm", source_text(c.random, source));
        put_command(cases, c, "assembler prog.asm prog.hex");
    }
    {
        Case c = open_case(cases, "assembler", "too-many-labels");
        std::string text;
        // The end is included, so 10001 labels are defined, one a word. Nothing is drawn, hence a
        // single case without a number.
        for (int k = 0; k <= 10000; ++k)
            text += format("l%d:\tnop\n", k);
        put_file(c, "prog.asm", text);
        put_command(cases, c, "assembler prog.asm prog.hex");
    }
    // Lone colons: the empty label, however often it stands.
    static const char *const LONE_COLONS[] = {": nop", ":\thalt", ":", "  :\taddi r1, r1, 1"};
    for (int n = 0; n < count / 5 + 1; ++n) {
        Case c = open_case(cases, "assembler", numbered("lone-colon", n));
        Source source = valid_source(c.random);
        // At least two, so the empty label stands more than once in each of these sources.
        for (int k = between(c.random, 2, 4); k > 0; --k) {
            // Drawn anew for each line, as the source has grown by one since the last.
            int at = below(c.random, static_cast<int>(source.lines.size()) + 1);
            source.lines.insert(source.lines.begin() + at, pick(c.random, LONE_COLONS));
        }
        put_file(c, "prog.asm", source_text(c.random, source));
        put_command(cases, c, "assembler --listing prog.lst prog.asm prog.hex");
    }

    // A machine-code file that exists already: empty or holding machine code
    // it is replaced; holding anything else it is text a person wrote.
    enum Content { EMPTY, MACHINE_CODE, SOURCE, UPPER_CASE_WORDS, FIVE_DIGITS };
    struct Existing {
        const char *kind;
        Content content;
    };
    // The kind goes into the case id and the content decides what prog.hex holds before the
    // command runs.
    static const Existing EXISTING[] = {{"out-empty", EMPTY},
                                        {"out-hex", MACHINE_CODE},
                                        {"out-text", SOURCE},
                                        {"out-text-upper", UPPER_CASE_WORDS},
                                        {"out-text-long", FIVE_DIGITS}};
    for (const Existing &existing : EXISTING) {
        for (int n = 0; n < count / 5 + 1; ++n) {
            Case c = open_case(cases, "assembler", numbered(existing.kind, n));
            Source source = valid_source(c.random);
            // The upper-case opcode makes the source one that does not assemble, so these cases
            // join a failing run with an output file that was there before.
            if (chance(c.random, 30)) source.lines.push_back("\tADD r1, r2, r3"); // fails
            put_file(c, "prog.asm", source_text(c.random, source));
            // Stays empty for EMPTY, and the file is still written: an empty output file is a
            // different case from none.
            std::string old;
            if (existing.content == MACHINE_CODE)
                old = machine_code_lines(c.random, between(c.random, 1, 30));
            if (existing.content == SOURCE) old = source_text(c.random, valid_source(c.random));
            // Four digits as in machine code, but in capitals, which the assembler does not write.
            if (existing.content == UPPER_CASE_WORDS) old = "ABCD\nE071\n";
            if (existing.content == FIVE_DIGITS) old = "abcde\n0000\n";
            put_file(c, "prog.hex", old);
            put_command(cases, c, "assembler prog.asm prog.hex");
        }
    }
    // The two names given the wrong way round.
    for (int n = 0; n < count / 5 + 1; ++n) {
        Case c = open_case(cases, "assembler", numbered("swapped", n));
        put_file(c, "prog.asm", source_text(c.random, valid_source(c.random)));
        put_file(c, "prog.hex", machine_code_lines(c.random, between(c.random, 0, 20)));
        // The machine code stands where the source is read and the source where the output goes.
        put_command(cases, c, "assembler prog.hex prog.asm");
    }
    // An option asking for the location lines beneath each message.
    static const char *const LOCATIONS[] = {"assembler --where prog.asm prog.hex",
                                            "assembler prog.asm prog.hex --where",
                                            "assembler prog.asm --where prog.hex"};
    for (int n = 0; n < count / 5 + 1; ++n) {
        Case c = open_case(cases, "assembler", numbered("locations", n));
        Source source = valid_source(c.random);
        // Each source has a planted line, so that there may be a message for the option to act on.
        plant(c.random, source, pick(c.random, ASSEMBLER_ERRORS));
        put_file(c, "prog.asm", source_text(c.random, source));
        put_command(cases, c, pick(c.random, LOCATIONS));
    }
}

// --- machine code ------------------------------------------------------------

int some_register(Random &random) {
    // Favours r1 to r3, so that neighbouring instructions often share a register and hazards
    // arise.
    return chance(random, 70) ? between(random, 1, 3) : below(random, 8);
}

// A program of real instructions: hazards between neighbours, a counted loop,
// loads and stores inside and outside the loaded words, a call, the halt word
// (mostly) and data behind it.
std::vector<Word> machine_program(Random &random) {
    std::vector<Word> words;
    int length = between(random, 2, 50);
    // The plan is drawn before the instructions, because their addresses refer to its size. At
    // most 50 + 1 + 8 = 59 words are planned, so even size + 1 = 60 fits the signed 7-bit offset.
    int data = between(random, 0, 8);
    int size = length + 1 + data; // the words loaded
    // Data addresses inside the loaded words, at their edges, and beyond.
    auto address = [&]() {
        int edges[] = {size - 1, size, size + 1, 0, -1};
        if (chance(random, 30)) return edges[below(random, 5)];
        return chance(random, 80) ? below(random, size) : between(random, -64, 63);
    };
    bool loop = chance(random, 40);
    // Sets the loop's counter, r1. The body may write r1 too, so the number of passes is not fixed
    // by this value.
    if (loop) words.push_back(encode_rri(OP_ADDI, 1, 0, between(random, 1, 9)));
    int loop_start = static_cast<int>(words.size());
    // A call adds three words at once, so the program may run up to two words past the planned
    // length.
    while (static_cast<int>(words.size()) < length) {
        int a = some_register(random), b = some_register(random), c = some_register(random);
        switch (below(random, 12)) {
        case 0: words.push_back(encode_rrr(OP_ADD, a, b, c)); break;
        case 1: words.push_back(encode_rrr(OP_NAND, a, b, c)); break;
        case 2:
        case 3: words.push_back(encode_rri(OP_ADDI, a, b, between(random, -64, 63))); break;
        case 4: words.push_back(encode_lui(a, static_cast<int>(next(random) & 0xFFFF))); break;
        // The base is r0, so the offset is the address itself; case 7 takes a drawn base register
        // instead.
        case 5: words.push_back(encode_rri(OP_LW, a, 0, address())); break;
        case 6: words.push_back(encode_rri(OP_SW, a, 0, address())); break;
        case 7: words.push_back(encode_rri(OP_LW, a, b, between(random, -8, 8))); break;
        case 8: words.push_back(encode_rri(OP_BNE, a, b, between(random, -3, 3))); break;
        case 9: {
            // Call the instruction two ahead and come back.
            int here = static_cast<int>(words.size());
            // With the addi at `here`, the jump is at here + 1 and the add at here + 2, so here +
            // 3 is the word after the sequence. The mask keeps the immediate in 0 to 63.
            words.push_back(encode_rri(OP_ADDI, 6, 0, (here + 3) & 0x3F));
            words.push_back(encode_rri(OP_JALR, 7, 6, 0));
            words.push_back(encode_rrr(OP_ADD, 0, 0, 0));
            break;
        }
        case 10: words.push_back(encode_sys(below(random, 16))); break;
        default: words.push_back(0); break;
        }
    }
    if (loop) {
        // The branch will stand after the decrement, and its displacement counts from the word
        // behind it. With the loop starting at 1 and 10 words so far, the branch is at 11 and the
        // distance is 1 - 12 = -11.
        int back = loop_start - static_cast<int>(words.size()) - 2;
        words.push_back(encode_rri(OP_ADDI, 1, 1, -1));
        if (back >= IMM7_MIN) words.push_back(encode_rri(OP_BNE, 1, 0, back));
    }
    // Without the halt, execution can go on into the data words, or past the end when there are
    // none.
    if (chance(random, 85)) words.push_back(HALT_WORD);
    for (int i = 0; i < data; ++i)
        words.push_back(static_cast<Word>(next(random) & 0xFFFF));
    return words;
}

std::string machine_code_text(Random &random, const std::vector<Word> &words) {
    std::string text;
    // One word a line in four lower-case digits, the form the assembler's output cases use too.
    for (Word word : words)
        text += format("%04x\n", static_cast<unsigned>(word));
    if (chance(random, 5)) text += "\n";
    return text;
}

// Words in every spelling the loader reads, and some it does not.
std::string hex_words(Random &random) {
    static const char *const ODD[] = {"1e071",    "fffff", "12345678", "-1",       "-e071",
                                      "zz",       "g1",    "0x",       "0xE071",   "E071",
                                      "+5",       "--",    "0000e071", "ffffffff", "7fffffff",
                                      "80000000", "0x-5",  "e071;"};
    static const char *const SPACING[] = {" ", "  ", "\t", "\n", "\r\n", " \n", "\n\n", " \t "};
    // The larger range passes the 512 words of the simulators' memory; the smaller one includes a
    // file with no words.
    int count = chance(random, 8) ? between(random, 500, 700) : between(random, 0, 60);
    bool one_line = chance(random, 10); // lines beyond the 510-character read
    std::string text = chance(random, 20) ? "   " : "";
    for (int i = 0; i < count; ++i) {
        if (chance(random, 10))
            text += pick(random, ODD);
        else if (chance(random, 10))
            text += "e071";
        else
            text += format(chance(random, 80) ? "%04x" : "%x", next(random) & 0xFFFF);
        text += one_line ? " " : (chance(random, 70) ? "\n" : pick(random, SPACING));
    }
    // May take away the last separator or half of a CR LF, so some files end without a line feed.
    if (!text.empty() && chance(random, 10)) text.pop_back();
    return text;
}

// Called once for each simulator. The program's name is part of the id, so the two get different
// programs to run under the same kinds.
void simulator_cases(const CaseList &cases, const char *program, int count) {
    std::string name = program;
    for (int n = 0; n < 3 * count; ++n) {
        Case c = open_case(cases, name, numbered("program", n));
        put_file(c, "prog.hex", machine_code_text(c.random, machine_program(c.random)));
        // A fifth of the commands leave out the output file.
        put_command(cases, c, name + (chance(c.random, 20) ? " prog.hex" : " prog.hex out.html"));
    }
    for (int n = 0; n < 2 * count; ++n) {
        Case c = open_case(cases, name, numbered("words", n));
        put_file(c, "prog.hex", hex_words(c.random));
        put_command(cases, c, name + " prog.hex out.html");
    }
    // The options asking for the explanation, the summary and the run cycle
    // by cycle.
    static const char *const EXPLAIN[] = {"--explain prog.hex out.html",
                                          "prog.hex out.html --explain", "--explain prog.hex"};
    static const char *const SUMMARY[] = {"--summary s.json prog.hex out.html",
                                          "--summary=s.json prog.hex out.html",
                                          "--summary - prog.hex out.html",
                                          "prog.hex out.html --summary s.json",
                                          "--summary s.json --explain prog.hex out.html",
                                          "--summary",
                                          "--summary no/such/dir/s.json prog.hex out.html"};
    static const char *const CYCLES[] = {
        "--cycles c.json prog.hex out.html", "--cycles - prog.hex out.html",
        "--cycles c.json --summary s.json --explain prog.hex out.html",
        "--explain --cycles c.json prog.hex"};
    // Lists of different lengths cannot share one array type, so each is held as a pointer with
    // its count.
    struct Kind {
        const char *name;
        const char *const *commands;
        int command_count;
    };
    const Kind kinds[] = {{"explain", EXPLAIN, static_cast<int>(std::size(EXPLAIN))},
                          {"summary", SUMMARY, static_cast<int>(std::size(SUMMARY))},
                          {"cycles", CYCLES, static_cast<int>(std::size(CYCLES))}};
    for (int n = 0; n < count / 5 + 1; ++n) {
        for (const Kind &kind : kinds) {
            Case e = open_case(cases, name, numbered(kind.name, n));
            put_file(e, "prog.hex", machine_code_text(e.random, machine_program(e.random)));
            // The end is the count less one because between() includes it.
            put_command(cases, e,
                        name + " " + kind.commands[between(e.random, 0, kind.command_count - 1)]);
        }
    }
}

// --- table files -----------------------------------------------------------------

std::string stage_value(Random &random) {
    static const char *const ODD[] = {"XXXXXXXX", "0000", "12",           "0000zz12", "XXXX0010",
                                      "00000x10", "",     "0000FFFFFFFF", "0000-1"};
    // Odd values: undefined digits, too few or too many of them, or none.
    if (chance(random, 8)) return pick(random, ODD);
    // Left at zero in some cases, which gives a word over a value with no field set.
    std::uint32_t value = 0;
    if (!chance(random, 15)) {
        std::uint32_t r = next(random);
        // Spreads one draw over the fields: bits 0-2, 4-11, 12-14, 16-18 and 20-22, with bit 3 set
        // now and then. For r = 0x0F the low three bits give 7 and the next field gives 1, which
        // makes 0x17.
        value = (r & 7) | (chance(random, 5) ? 8u : 0u) | ((r >> 3) & 0xFF) << 4 |
                ((r >> 11) & 7) << 12 | ((r >> 14) & 7) << 16 | ((r >> 17) & 7) << 20;
    }
    std::string head = format("%04x", next(random) & 0xFFFF);
    // Half of the values have the full eight digits. The others are as short as the number allows,
    // or at least four in capitals, so the width of the column varies.
    return head + format(chance(random, 50) ? "%08x" : (chance(random, 50) ? "%04X" : "%x"), value);
}

std::string column_value(Random &random, const std::string &name, int cycle) {
    static const char *const STATES[] = {"000010RUN",  "000001RESET", "000100HALT", "0000",
                                         "XXXXXXXXXX", "000010WAIT",  "HALT",       "000100HALTED",
                                         "000100HAL",  "000100halt"};
    static const char *const OTHER[] = {"0", "1", "XXXX", "a&b", "<x>", "zz", "0f0f", "-"};
    // The name decides the form, whether the column was put in as a role or drawn from the list of
    // names.
    if (name == "IF" || name == "ID" || name == "EX") return stage_value(random);
    // Of the rest after the 4 in a hundred that halt, four fifths are running and the others take
    // a state from the list, known or not.
    if (name == "state")
        return chance(random, 4) ? "000100HALT"
                                 : (chance(random, 80) ? "000010RUN" : pick(random, STATES));
    // Masked to four digits, so the number of the cycle wraps after 65535.
    if (name == "ncycles") return chance(random, 5) ? "XXXX" : format("%04x", cycle & 0xFFFF);
    if (name == "pc") return format("%04x", next(random) & 0xFF);
    return pick(random, OTHER);
}

std::string time_text(Random &random, double time) {
    static const char *const ODD[] = {"abc",     "",        "1e300", "-5",   "49.9995", "50.002",
                                      "30.0005", "29.9995", "1e3",   "0x1e", "nan",     "inf"};
    if (chance(random, 4)) return pick(random, ODD);
    // Moves the time off its place by a small or a larger step, so that near misses of the
    // sampling grid occur.
    if (chance(random, 10)) return format("%g", time + (chance(random, 50) ? 0.0004 : 0.003));
    return format(chance(random, 80) ? "%6g" : "%g", time);
}

// A table file: a preamble, declarations with the roles in any order among
// other names, and pattern lines on and off the grid.
std::string table_text(Random &random, bool roles) {
    static const char *const NAMES[] = {"pc",    "IF",      "ID", "EX",  "state", "ncycles", "alu",
                                        "mdata", "\"a b\"", "if", "IF2", "x;y",   "\"q;r\"", "a&b"};
    std::vector<std::string> lines;
    // Most files have the usual two lines; the others have from none to three.
    int preamble = chance(random, 90) ? 2 : below(random, 4);
    if (chance(random, 10)) lines.push_back("a line before the preamble");
    for (int i = 0; i < preamble; ++i)
        lines.push_back(format("%% table line %d", i));
    lines.push_back("INPUTS clk reset;");
    if (chance(random, 5)) lines.push_back(" OUTPUTS hidden;");
    std::vector<std::string> columns;
    // These three keep their order among themselves. The drawn names are put before, between or
    // after them and may repeat a role.
    if (roles) columns = {"IF", "ID", "EX"};
    for (int k = between(random, roles ? 0 : 1, 8); k > 0; --k) {
        std::string name = pick(random, NAMES);
        columns.insert(columns.begin() + below(random, static_cast<int>(columns.size()) + 1), name);
    }
    // A place equal to the number of columns, like -1, is not met in the loop, so the declaration
    // stays in one piece.
    int split = chance(random, 15) ? below(random, static_cast<int>(columns.size()) + 1) : -1;
    std::string outputs = "OUTPUTS";
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // Closes the declaration and opens another before this column. At place 0 the first one
        // declares nothing.
        if (i == split) {
            lines.push_back(outputs + ";");
            outputs = "OUTPUTS";
        }
        outputs += (chance(random, 3) ? "  " : " ") + columns[i];
    }
    lines.push_back(outputs + (chance(random, 90) ? ";" : ""));
    if (chance(random, 95)) lines.push_back(chance(random, 90) ? "PATTERN" : "PATTERNS");

    // The range from 0 includes a table with no pattern lines.
    int rows = chance(random, 5) ? between(random, 300, 900) : between(random, 0, 120);
    static const double STEPS[] = {2, 5, 2.5, 20, 10};
    double step = chance(random, 70) ? 10 : STEPS[below(random, 5)];
    int cycle = 0;
    for (int r = 0; r < rows; ++r) {
        double time = r * step;
        // Starts a new cycle at each multiple of 20. With a step of 10, rows 0 and 1 are cycle 1
        // and row 2 begins cycle 2.
        if (static_cast<int>(time) % 20 == 0) ++cycle;
        std::string line = time_text(random, time);
        if (!chance(random, 3)) line += ">";
        line += chance(random, 50) ? " 1 0" : " 0 0";
        if (!chance(random, 3)) line += chance(random, 90) ? " =" : "  =";
        // The values follow the order of the columns, so each lines up with its declared name.
        for (const std::string &column : columns)
            line += (chance(random, 5) ? "   " : " ") + column_value(random, column, cycle);
        if (chance(random, 3)) line += "  ";
        // A rare overlong line, 500 zeros or more behind the values.
        if (chance(random, 1)) line += " " + std::string(between(random, 500, 1200), '0');
        lines.push_back(line);
    }
    if (chance(random, 10)) {
        lines.push_back("; end of the patterns");
        lines.push_back("    999> 1 0 = 0001 0000");
    }
    return with_line_ends(random, lines);
}

// Period and start arguments: numbers as %lg reads them, and words it does not.
const char *const GRID_WORDS[] = {"20",  "0",  "12.5",   "-5ns",   "1e300", "abc",  "10",
                                  "2.5", "5",  "-1e300", "inf",    "nan",   "0x14", "1e-3",
                                  "30",  "31", "-5",     "1e-300", "40"};

// The same kinds for both converters, each with its own seed through the program's name.
void converter_cases(const CaseList &cases, const char *program, int count) {
    std::string name = program;
    for (int n = 0; n < 3 * count; ++n) {
        Case c = open_case(cases, name, numbered("table", n));
        // Three in ten tables are made without the roles being put in, though a drawn name may
        // still supply one.
        put_file(c, "t.tbl", table_text(c.random, chance(c.random, 70)));
        put_command(cases, c, name + (chance(c.random, 20) ? " t.tbl" : " t.tbl out.html"));
    }
    for (int n = 0; n < 2 * count; ++n) {
        Case c = open_case(cases, name, numbered("grid", n));
        put_file(c, "t.tbl", table_text(c.random, true));
        std::string out = chance(c.random, 30) ? "/dev/stdout" : "out.html";
        std::string command = name + " t.tbl " + out + " " + pick(c.random, GRID_WORDS);
        // The second word is the start and follows the period, so it is not given alone.
        if (chance(c.random, 70)) command += std::string(" ") + pick(c.random, GRID_WORDS);
        if (chance(c.random, 5)) command += " extra";
        put_command(cases, c, command);
    }
}

// --- the checker of a hardware table against the model ---------------------------

// Help and version are the dash cases' (dash-*-help, dash-*-h), whose
// expected differences name them; here every command runs a check.
void checker_cases(const CaseList &cases, int count) {
    // Each non-empty entry ends in a blank, because the file names are appended directly.
    static const char *const OPTIONS[] = {"",
                                          "--forwarding ",
                                          "--align order ",
                                          "--align=cycles ",
                                          "--period 20 --start 30 ",
                                          "--report r.html ",
                                          "--period=10 ",
                                          "--align bogus "};
    for (int n = 0; n < count; ++n) {
        Case c = open_case(cases, "tavrin-check", numbered("check", n));
        put_file(c, "prog.hex", machine_code_text(c.random, machine_program(c.random)));
        // Drawn apart from the program, so the table is not a recording of that program's run.
        put_file(c, "run.tbl", table_text(c.random, chance(c.random, 90)));
        put_command(cases, c,
                    std::string("tavrin-check ") + pick(c.random, OPTIONS) + "prog.hex run.tbl");
    }
}

// --- the grader ------------------------------------------------------------------

// One expectation line of an answer, of any kind; labels from `labels` or
// made up (a label no source defines).
std::string expectation_line(Random &random, const std::vector<Label> &labels) {
    static const char *const COMPARISONS[] = {"<", "<=", "=", ">=", ">"};
    static const char *const FLAGS[] = {"halts", "no-red-cells", "assembles", "pipeline-agrees",
                                        "hardware-matches"};
    static const char *const POINTS[] = {"", "", " (2 points)", " (0.5 points)", " (0 points)"};
    std::string line;
    switch (below(random, 4)) {
    case 0: line = format("r%d = %s", between(random, 1, 7), any_number(random).c_str()); break;
    case 1: {
        // Searching from 0 takes the labels up to address 63. None may be found, hence the test
        // before its name is used.
        const Label *label = label_within(random, labels, 0);
        // Four fifths of the labels found are used. Otherwise it is an even choice between a name
        // that is not defined and an address from 0 to 39.
        std::string place = label != nullptr && chance(random, 80) ? label->name
                            : chance(random, 50)                   ? "nowhere"
                                                 : format("%d", below(random, 40));
        if (chance(random, 20)) place += format("+%d", below(random, 3));
        line = format("mem[%s] = %s", place.c_str(), any_number(random).c_str());
        break;
    }
    case 2:
        line = format("cycles %s %d", pick(random, COMPARISONS), between(random, 4, 120));
        break;
    default: line = pick(random, FLAGS);
    }
    // The empty entry stands twice, so two lines in five carry no points.
    return line + pick(random, POINTS);
}

// A class of a few students (sources, some broken; machine code; folders with
// a hardware table) and an answer, graded with the grader's options. The
// checker's words name the table by its path, so the case's own folder,
// which is not the same on both sides, is written as CASE in the outputs.
void grader_cases(const CaseList &cases, int count) {
    static const char *const OPTIONS[] = {"",
                                          "--forwarding ",
                                          "--both ",
                                          "--align order ",
                                          "--period 20 --start 30 ",
                                          "--jobs 1 ",
                                          "--both --align cycles "};
    static const char *const NAMES[] = {"ada", "ben", "chen", "dana", "eve", "finn", "gia", "hal"};
    for (int n = 0; n < count; ++n) {
        Case c = open_case(cases, "tavrin-grade", numbered("class", n));
        fs::create_directories(c.dir / "class");
        std::vector<Label> labels;
        // At most six, within the eight names that k indexes.
        int students = between(c.random, 1, 6);
        for (int k = 0; k < students; ++k) {
            std::string name = NAMES[k];
            Source source = valid_source(c.random);
            if (chance(c.random, 15)) plant(c.random, source, pick(c.random, ASSEMBLER_ERRORS));
            // Collected from each student, even one whose file will be machine code, so the answer
            // may name a label that some of the sources lack.
            labels.insert(labels.end(), source.labels.begin(), source.labels.end());
            // One in five gets machine code, one in five a folder with source and table, and the
            // remaining three a plain source.
            switch (below(c.random, 5)) {
            case 0:
                put_file(c, "class/" + name + ".hex",
                         machine_code_text(c.random, machine_program(c.random)));
                break;
            case 1:
                fs::create_directories(c.dir / "class" / name);
                put_file(c, "class/" + name + "/" + name + ".asm", source_text(c.random, source));
                put_file(c, "class/" + name + "/lab.tbl", table_text(c.random, true));
                break;
            default: put_file(c, "class/" + name + ".asm", source_text(c.random, source));
            }
        }
        std::string answer;
        for (int k = between(c.random, 1, 6); k > 0; --k)
            answer += expectation_line(c.random, labels) + "\n";
        // Written for each case, also when the command below names a solution instead.
        put_file(c, "answer.txt", answer);
        std::string command = std::string("tavrin-grade ") + pick(c.random, OPTIONS) +
                              "--answer answer.txt class out";
        if (chance(c.random, 25)) {
            // A reference solution instead, compared by what it leaves.
            put_file(c, "solution.asm", source_text(c.random, valid_source(c.random)));
            static const char *const COMPARE[] = {"", "--compare registers,halts ",
                                                  "--compare memory,cycles ", "--compare r1,r2 "};
            command = std::string("tavrin-grade ") + pick(c.random, OPTIONS) +
                      pick(c.random, COMPARE) + "--answer solution.asm class out";
        }
        // The status is saved first, because the commands after it would replace it. The outputs
        // are held in files so that the folder's path can be rewritten, then sent on to their own
        // streams, and the last subshell gives back the saved status.
        put_command(cases, c,
                    command +
                        " >_out 2>_err; status=$?; sed -i \"s|$PWD|CASE|g\" _out _err; "
                        "[ ! -d out ] || find out -type f -exec sed -i \"s|$PWD|CASE|g\" {} +; "
                        "cat _out; cat _err >&2; rm _out _err; (exit $status)");
    }
}

// --- command lines ---------------------------------------------------------------

// What each argument of a program's plain command line is.
enum Role { INPUT, OUTPUT, NUMBER };

// The word is also the file's name for INPUT, and the role decides what a file put in its place
// holds.
struct Argument {
    const char *word;
    Role role;
};

// A command without options, which the cases then vary word by word.
struct CommandLine {
    const char *program;
    std::vector<Argument> arguments;
};

// Words beginning with `-`, each with the name its cases carry: options to be
// (help, version, unknown ones), the end of the options, and words that stay
// what they are today, a lone `-` and numbers as the converters read them.
struct DashWord {
    // The name stands for the word in the case id, which is also a folder name and is easier to
    // read without the dashes.
    const char *word, *name;
};
const DashWord DASH_WORDS[] = {
    {"--help", "help"},      {"-h", "h"},        {"--version", "version"},
    {"--bogus", "bogus"},    {"-x", "x"},        {"--", "dashdash"},
    {"-abc", "negabc"},      {"-", "dash"},      {"-1e300", "neg1e300"},
    {"-5ns", "neg5ns"},      {"-inf", "neginf"}, {"-nan", "negnan"},
    {"-1.html", "neg1html"}, {"-1", "neg1"},     {"-.5", "negpoint5"}};

// The content a file in `role` gets: the program's input, or for an output an
// older copy of what the program writes there.
std::string file_for(Random &random, const std::string &program, Role role,
                     const std::string &word) {
    bool assembly = program == "assembler";
    // The prefix test takes in both converters. The checker reads two inputs of different kinds,
    // so its table is told by the file's name.
    bool table = program.rfind("tbl2html", 0) == 0 || word == "run.tbl";
    // Tested first, since an output's older copy has nothing to do with the program's input.
    if (role == OUTPUT) return assembly ? machine_code_lines(random, 3) : "an older report\n";
    if (assembly) return source_text(random, valid_source(random));
    if (table) return table_text(random, true);
    return machine_code_text(random, machine_program(random));
}

// Outputs are left out, so that the command creates them itself.
void put_inputs(const Case &c, Random &random, const CommandLine &line) {
    for (const Argument &argument : line.arguments)
        if (argument.role == INPUT)
            put_file(c, argument.word, file_for(random, line.program, INPUT, argument.word));
}

// Each dash word in each place of each plain command line: put before an
// argument, or in its place. A file of the word's name exists (with what that
// place reads or writes) in the `dash` cases and not in the `dashnf` ones.
void dash_cases(const CaseList &cases, const CommandLine &line, int variant) {
    int places = static_cast<int>(line.arguments.size());
    for (const DashWord &dash : DASH_WORDS) {
        // Two arguments give five places: 0 to 2 put the word before the first, before the second
        // and at the end, and 3 and 4 replace the first and the second. With fifteen words, with
        // and without a file, that is 150 cases.
        for (int place = 0; place <= 2 * places; ++place) {
            bool insert = place <= places;
            int at = insert ? place : place - places - 1;
            for (int with_file = 0; with_file < 2; ++with_file) {
                std::string kind = format("%s-%d%s%d-%s", with_file ? "dash" : "dashnf", variant,
                                          insert ? "before" : "for", at, dash.name);
                Case c = open_case(cases, line.program, kind);
                std::vector<std::string> words;
                for (const Argument &argument : line.arguments)
                    words.push_back(argument.word);
                put_inputs(c, c.random, line);
                words.insert(words.begin() + at, dash.word);
                // The argument that gave way now stands just behind the inserted word.
                if (!insert) words.erase(words.begin() + at + 1);
                // The role the word takes today is that of the argument whose place it has.
                if (with_file && at < places && line.arguments[at].role != NUMBER)
                    put_file(c, dash.word,
                             file_for(c.random, line.program, line.arguments[at].role,
                                      line.arguments[at].word));
                put_command(cases, c, std::string(line.program) + " " + joined(words));
            }
        }
    }
}

// Command lines around the files: too few or too many arguments, names that
// do not open, an output that is the input, a full device, pipes.
void argument_cases(const CaseList &cases, const CommandLine &line,
                    const std::vector<std::string> &tails) {
    // The number is the tail's place in the list and part of the seed. A tail added in the middle
    // renumbers those after it and changes their files; one added at the end does not.
    int n = 0;
    for (const std::string &tail : tails) {
        Case c = open_case(cases, line.program, numbered("args", n++));
        put_inputs(c, c.random, line);
        // For the tails that name a folder where a file belongs.
        fs::create_directories(c.dir / "folder");
        put_command(cases, c, tail);
    }
}

// Takes no count: these cases are listed in full and their number does not grow with COUNT.
void command_line_cases(const CaseList &cases) {
    const CommandLine ASSEMBLER = {"assembler", {{"prog.asm", INPUT}, {"prog.hex", OUTPUT}}};
    const CommandLine SIMULATOR[] = {{"tavrin", {{"prog.hex", INPUT}, {"out.html", OUTPUT}}},
                                     {"tavrin-fwd", {{"prog.hex", INPUT}, {"out.html", OUTPUT}}}};
    const CommandLine CONVERTER[] = {
        {"tbl2html", {{"t.tbl", INPUT}, {"out.html", OUTPUT}, {"20", NUMBER}, {"30", NUMBER}}},
        {"tbl2html-cpu", {{"t.tbl", INPUT}, {"out.html", OUTPUT}, {"20", NUMBER}, {"30", NUMBER}}}};
    const CommandLine CHECKER = {"tavrin-check", {{"prog.hex", INPUT}, {"run.tbl", INPUT}}};

    dash_cases(cases, ASSEMBLER, 0);
    argument_cases(
        cases, ASSEMBLER,
        {"assembler", "assembler prog.asm", "assembler prog.asm prog.hex extra",
         "assembler nothere.asm prog.hex", "assembler folder prog.hex",
         "assembler prog.asm nodir/prog.hex", "assembler prog.asm prog.asm",
         "assembler prog.asm ./prog.asm", "assembler prog.asm /dev/null",
         "assembler prog.asm /dev/full", "assembler prog.asm folder",
         "cat prog.asm | assembler /dev/stdin prog.hex", "assembler /dev/stdin prog.hex < prog.asm",
         "assembler prog.asm /dev/stdout | cat", "assembler '' prog.hex", "assembler prog.asm ''",
         "assembler --listing - prog.asm prog.hex >> prog.asm",
         "assembler prog.asm prog.hex 2>> prog.asm"});
    for (const CommandLine &simulator : SIMULATOR) {
        std::string p = simulator.program;
        dash_cases(cases, simulator, 0);
        // The same program with its input alone. The variant number keeps these ids apart from
        // those of the full line.
        dash_cases(cases, {simulator.program, {simulator.arguments[0]}}, 1);
        argument_cases(cases, simulator,
                       {p, p + " nothere.hex", p + " prog.hex out.html extra",
                        p + " prog.hex nodir/out.html", p + " prog.hex prog.hex",
                        p + " prog.hex ./prog.hex", p + " prog.hex /dev/full",
                        p + " prog.hex > /dev/full", p + " folder", p + " folder out.html",
                        "cat prog.hex | " + p + " /dev/stdin out.html", p + " prog.hex /dev/null",
                        p + " prog.hex /dev/stdout | cat", p + " ''", p + " prog.hex folder",
                        p + " prog.hex out.html >> prog.hex", p + " prog.hex 2>> prog.hex",
                        p + " prog.hex /dev/stdout 1<> prog.hex"});
    }
    for (const CommandLine &converter : CONVERTER) {
        std::string p = converter.program;
        dash_cases(cases, converter, 0);
        // The converter without its two numbers, again as variant 1.
        dash_cases(cases, {converter.program, {converter.arguments[0], converter.arguments[1]}}, 1);
        argument_cases(cases, converter,
                       {p, p + " nothere.tbl", p + " t.tbl out.html 20 30 extra",
                        p + " t.tbl nodir/out.html", p + " t.tbl t.tbl", p + " t.tbl ./t.tbl",
                        p + " t.tbl /dev/full", p + " t.tbl > /dev/full", p + " folder",
                        p + " folder out.html", "cat t.tbl | " + p + " /dev/stdin out.html",
                        "cat t.tbl | " + p, p + " t.tbl /dev/null",
                        p + " t.tbl /dev/stdout 10 | cat", p + " ''", p + " t.tbl ''",
                        p + " t.tbl folder", p + " t.tbl out.html >> t.tbl",
                        p + " t.tbl 2>> t.tbl"});
    }
    dash_cases(cases, CHECKER, 0);
}

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    // With the wrong number of arguments nothing is parsed, and the test below stops before it
    // reads argv[2].
    long count = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    // Refuses a text without digits, one with something behind them, and values out of range. A
    // number too large for long comes back as its maximum and fails the upper bound.
    if (argc != 3 || end == argv[2] || *end != '\0' || count < 1 || count > 100000) {
        std::fputs("usage: gen_cases DIR COUNT   (1 <= COUNT <= 100000)\n", stderr);
        return 2;
    }
    CaseList cases{argv[1], nullptr};
    // Must come before the list is opened, because fopen does not create folders.
    fs::create_directories(cases.root);
    cases.list = std::fopen((cases.root / "cases").c_str(), "w");
    if (cases.list == nullptr) {
        std::fprintf(stderr, "gen_cases: cannot write %s/cases\n", argv[1]);
        return 2;
    }
    int n = static_cast<int>(count);
    assembler_cases(cases, n);
    simulator_cases(cases, "tavrin", n);
    simulator_cases(cases, "tavrin-fwd", n);
    converter_cases(cases, "tbl2html", n);
    converter_cases(cases, "tbl2html-cpu", n);
    checker_cases(cases, n);
    // A tenth of the count and at least one, since a class holds up to six students and costs more
    // to grade.
    grader_cases(cases, n / 10 + 1);
    command_line_cases(cases);
    // The close writes out what is still buffered, so a failure here means the list may be
    // incomplete and must show in the status.
    return std::fclose(cases.list) == 0 ? 0 : 1;
}
