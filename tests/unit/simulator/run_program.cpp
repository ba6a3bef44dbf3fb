/*
 * Runs words, machine-code text or source through the assembler and simulator in memory and
 * returns what they write as strings. run_words and run_source both go through run_text, which
 * overwrites the one shared simulation and drops the listing; they set the new listing afterwards.
 * The functions that write an explanation or summary read this shared state, so they describe
 * whichever run came last.
 */
#include "tests/unit/simulator/run_program.h"

#include "assembler/assemble.h"
#include "common/line_reader.h"
#include "simulator/driver.h"
#include "simulator/explain_html.h"
#include "simulator/loader.h"
#include "simulator/summary.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A stream reading `bytes`, which must outlive it.
std::FILE *reading(const std::string &bytes) {
    // fmemopen takes a pointer to writable memory, but a stream opened with "r" does not write to
    // it, so the cast leaves the string unchanged.
    return fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
}

// The last run, kept for simulated(), and its words as a source's listing.
std::unique_ptr<Simulation> last(new Simulation);
Listing last_listing;
// last_listing counts only while this is true; otherwise simulated_listing() gives null, whatever
// an earlier run left there.
bool listed = false;

// Takes ownership of a buffer made by open_memstream. The stream must be closed first, since
// buffer and size are settled only by a flush or close.
std::string take(char *buffer, std::size_t size) {
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

} // namespace

AssemblyResult assembled_with_listing(const std::string &source) {
    std::FILE *file = reading(source);
    AssemblyOptions options;
    options.source = file;
    options.source_name = "prog.asm";
    options.listing = true;
    AssemblyResult assembled = assemble(options);
    std::fclose(file);
    return assembled;
}

std::string hex_text(const std::vector<Word> &words) {
    std::string text;
    char line[16];
    for (Word word : words) {
        // Words beyond 16 bits as the loader reads them: "10000", "-1".
        if (word < 0)
            std::snprintf(line, sizeof line, "-%x\n", static_cast<unsigned>(-word));
        else
            std::snprintf(line, sizeof line, "%04x\n", static_cast<unsigned>(word));
        text += line;
    }
    return text;
}

Outcome run_text(const std::string &text) {
    // Cleared before the run so that a listing from an earlier program is not paired with this
    // one.
    listed = false;
    std::FILE *input = reading(text);
    char *report = nullptr, *messages = nullptr;
    std::size_t report_size = 0, messages_size = 0;
    std::FILE *out = open_memstream(&report, &report_size);
    std::FILE *log = open_memstream(&messages, &messages_size);
    report_program(input, "prog.hex", FORWARDING != 0, out, log, *last);
    std::fclose(input);
    std::fclose(out);
    std::fclose(log);
    return Outcome{take(report, report_size), take(messages, messages_size)};
}

const Simulation &simulated() { return *last; }

std::string written_by(void (*writer)(std::FILE *, const char *, const Simulation &),
                       const char *hex_name) {
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    writer(out, hex_name, *last);
    std::fclose(out);
    return take(text, size);
}

namespace {

std::string written_from_analysis(void (*writer)(std::FILE *, const char *, const Simulation &,
                                                 const RunAnalysis &, const Listing *),
                                  const char *hex_name) {
    std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    // The listing goes into the analysis, while the writer below gets null in its place, so the
    // text comes out as for a run without a listing.
    analyse_run(*last, true, *analysis, simulated_listing());
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    writer(out, hex_name, *last, *analysis, nullptr);
    std::fclose(out);
    return take(text, size);
}

} // namespace

std::string explanation_written(const char *hex_name) {
    return written_from_analysis(write_explanation, hex_name);
}

std::string summary_written(const char *hex_name) {
    return written_from_analysis(write_summary, hex_name);
}

Outcome run_words(const std::vector<Word> &words) {
    Outcome outcome = run_text(hex_text(words));
    std::string source;
    char line[32];
    for (Word word : words) {
        // The mask cuts each word to 16 bits: -1 becomes .fill 0xffff and 0x10000 becomes .fill
        // 0x0000, though the run above used the full words.
        std::snprintf(line, sizeof line, ".fill 0x%04x\n", static_cast<unsigned>(word) & 0xFFFFu);
        source += line;
    }
    // Has to follow run_text, which resets the flag.
    listed = listing_of(source, last_listing);
    return outcome;
}

// Assembles the source, then reads the listing text back through the listing reader. It also
// returns false when that reading fails. A source that does not assemble leaves the caller's
// listing untouched.
bool listing_of(const std::string &source, Listing &listing) {
    AssemblyResult result = assembled_with_listing(source);
    if (!result.assembled) return false;
    std::FILE *text = reading(result.listing);
    LineReader reader;
    line_reader_open(reader, text);
    long bad_line = 0;
    listing = Listing{};
    bool read = read_listing(reader, listing, bad_line);
    std::fclose(text);
    return read;
}

// If the source does not assemble, the listing stays empty, so an empty machine-code text is run
// and simulated_listing() is null afterwards.
Outcome run_source(const std::string &source) {
    Listing listing;
    bool assembled = listing_of(source, listing);
    std::vector<Word> words;
    for (const ListingWord &w : listing.words)
        words.push_back(w.word);
    Outcome outcome = run_text(hex_text(words));
    last_listing = listing;
    listed = assembled;
    return outcome;
}

const Listing *simulated_listing() { return listed ? &last_listing : nullptr; }

bool load_text(const std::string &text, Machine &machine) {
    std::FILE *input = reading(text);
    LineReader reader;
    line_reader_open(reader, input);
    SkippedFields skipped;
    bool fitted = load_hex_file(reader, machine, skipped);
    std::fclose(input);
    return fitted;
}

// Matches do not overlap: "aa" occurs twice in "aaaa". The needle must not be empty, or the search
// would stay at one place forever.
int count_of(const std::string &haystack, const std::string &needle) {
    int count = 0;
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

// The closing tag itself is left out. A report without the heading makes substr throw.
std::string pipeline_part(const std::string &report) {
    auto begin = report.find("<h3>Pipeline Results</h3>");
    auto end = report.find("</table>", begin);
    return report.substr(begin, end - begin);
}

std::vector<Word> random_program(unsigned seed, int length) {
    // xorshift never leaves the state 0, and the + 1 keeps seed 0 from starting there.
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state](unsigned range) {
        state ^= state << 13; // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % range);
    };
    std::vector<Word> words;
    for (int i = 0; i < length; ++i) {
        // The draws happen from left to right, so a seed gives the same program everywhere.
        // Registers stay within r0 to r3, which makes hazards between neighbours frequent.
        int op = next(OPCODE_COUNT), ra = next(4), rb = next(4), rc = next(4);
        if (op == OP_ADD || op == OP_NAND)
            words.push_back(encode_rrr(op, ra, rb, rc));
        else if (op == OP_LUI)
            words.push_back(encode_lui(ra, next(2) << 6));
        else
            words.push_back(encode_rri(op, ra, rb, next(16) - 4));
    }
    words.push_back(HALT_WORD);
    words.push_back(next(0x10000));
    words.push_back(next(16));
    return words;
}
