/*
 * Turns a model solution into the expectations that submissions are held to. The solution is
 * assembled in memory, run once for each build, and its own listing is read back for the addresses
 * of its labels. Then a comma-separated list of members is walked, and each member is written out
 * as a line of text for parse_expectation, which makes the entry. A failure at any step returns
 * false with the reason in `trouble`.
 */
#include "grader/answer.h"

#include "assembler/assemble.h"
#include "assembler/word_writer.h"
#include "grader/file_bound.h"
#include "common/listing_reader.h"
#include "simulator/run_simulation.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Masked to 16 bits so that a word held as a negative number is written unsigned: -1 becomes
// 65535.
unsigned word_of(Word word) {
    return static_cast<unsigned>(static_cast<std::uint32_t>(word)) & 0xFFFF;
}

bool add(const std::string &line, std::vector<Expected> &expectations, std::string &trouble) {
    return parse_expectation(line, expectations, trouble);
}

} // namespace

// `builds` must name at least one build, because the last run's result is read after the loop. New
// entries are appended to `expectations`, and a false return may leave some of them there. `note`
// is set only when changed memory words go uncompared, which is not a failure.
bool solution_expectations(const char *solution, const char *compare,
                           const std::vector<bool> &builds, std::vector<Expected> &expectations,
                           std::string &trouble, std::string &note) {
    std::FILE *source = std::fopen(solution, "r");
    if (source == nullptr) {
        trouble = std::string(solution) + ": " + std::strerror(errno);
        return false;
    }
    AssemblyOptions options{source, solution, true, true};
    AssemblyResult assembled = assemble(options);
    std::fclose(source);
    if (!assembled.assembled) {
        trouble = std::string(solution) + " does not assemble:\n" + assembler_messages(assembled);
        if (!trouble.empty() && trouble.back() == '\n') trouble.pop_back();
        return false;
    }
    // The machine code and the listing as the assembler writes them, read
    // back by the simulator's loader and by the listing reader.
    std::string code = machine_code_text(assembled.words);
    // The streams below read straight from `code` and `listed`, so both strings must stay alive
    // and unchanged until their streams are closed.
    std::string listed = assembled.listing;
    if (code.empty()) code = "\n"; // a memory stream of nothing cannot be opened; no word either
    std::FILE *machine_code = fmemopen(&code[0], code.size(), "r");
    std::FILE *listing_text = fmemopen(&listed[0], listed.size(), "r");
    if (machine_code == nullptr || listing_text == nullptr) {
        trouble = std::string("no room for the solution's machine code: ") + std::strerror(errno);
        if (machine_code != nullptr) std::fclose(machine_code);
        if (listing_text != nullptr) std::fclose(listing_text);
        return false;
    }
    // A run on each build that grades, for its own cycles. The registers and
    // memory are the reference model's, which no build changes.
    std::vector<int> cycles;
    SimulationResult ran;
    for (bool forwarding : builds) {
        // The run before has read the stream; without going back to its start the next build would
        // find no program.
        std::rewind(machine_code);
        SimulationOptions wanted;
        wanted.machine_code = machine_code;
        wanted.forwarding = forwarding;
        ran = run_simulation(wanted);
        if (ran.status != SIMULATION_RAN) {
            trouble =
                std::string(solution) + ": its machine code cannot be read back: " + ran.trouble;
            std::fclose(machine_code);
            std::fclose(listing_text);
            return false;
        }
        // Kept in step with `builds`: cycles[k] is the count for builds[k].
        cycles.push_back(ran.analysis->counts.last_row);
    }
    std::fclose(machine_code);
    const Simulation &sim = *ran.sim;
    // Its labels, from its listing, as a submission's are found.
    Listing listing;
    LineReader lines;
    line_reader_open(lines, listing_text);
    long bad_line = 0;
    // The result is kept and tested further down, so that the stream is closed on every path and a
    // solution that never halts is reported first.
    bool read = read_listing(lines, listing, bad_line, LISTING_BOUND);
    std::fclose(listing_text);
    if (!sim.reference.halted) {
        trouble = std::string(solution) + ": the solution never halts (" +
                  std::to_string(sim.reference.count) + " instructions run)";
        return false;
    }
    const Machine &state = sim.after_reference;
    // A bad_line still at 0 means that no single line was at fault, and the size bound is given as
    // the reason.
    if (!read) {
        trouble = std::string(solution) +
                  (bad_line == 0 ? ": its listing is longer than " + listing_limit_text(LISTING_BOUND)
                                 : ": its listing cannot be read back (line " +
                                       std::to_string(bad_line) + ")");
        return false;
    }
    // Registers are compared only when named: students use other scratch registers.
    std::string members = compare != nullptr ? compare : "memory,halts,pipeline-agrees";
    std::size_t begin = 0;
    // The test is <= so that an empty last member is still seen: "halts," gives "halts" and then
    // "", which matches no branch and is refused. An empty list is refused the same way.
    while (begin <= members.size()) {
        std::size_t end = members.find(',', begin);
        if (end == std::string::npos) end = members.size();
        std::string member = members.substr(begin, end - begin);
        begin = end + 1;
        while (!member.empty() && member.front() == ' ')
            member.erase(0, 1);
        while (!member.empty() && member.back() == ' ')
            member.pop_back();
        bool ok = true;
        if (member == "registers") {
            for (int r = 1; r < REGISTER_COUNT && ok; ++r)
                ok = add("r" + std::to_string(r) + " = " +
                             std::to_string(word_of(state.registers[r])),
                         expectations, trouble);
        } else if (member == "memory") {
            // Marks words that already have an expectation. Two labels on one address give one
            // entry, under the label that comes first in the listing.
            std::vector<bool> taken(MEMORY_SIZE, false);
            for (const ListingLabel &label : listing.labels) {
                int address = label.address;
                if (!ok || address < 0 || address >= state.length || taken[address]) continue;
                // Only words that differ from the loaded image count as results. A word stored
                // back with its old value is not compared.
                if (state.memory[address] == sim.loaded.memory[address]) continue;
                taken[address] = true;
                ok = add("mem[" + label.name +
                             "] = " + std::to_string(word_of(state.memory[address])),
                         expectations, trouble);
            }
            // Second pass, for changed words that no label reached. Their addresses are gathered
            // as "12, 13" for the note.
            std::string unlabelled;
            for (int a = 0; a < state.length; ++a) {
                if (taken[a] || state.memory[a] == sim.loaded.memory[a]) continue;
                char text[16];
                std::snprintf(text, sizeof text, "%s%d", unlabelled.empty() ? "" : ", ", a);
                unlabelled += text;
            }
            if (!unlabelled.empty())
                note = std::string(solution) + ": its run changes memory words without a label (" +
                       unlabelled + "): not compared; --compare mem[ADDRESS] compares one";
        } else if (member == "halts" || member == "no-red-cells" || member == "pipeline-agrees") {
            ok = add(member, expectations, trouble);
        } else if (member == "cycles") {
            // The solution's own cycle count is the limit. With two builds each limit is tied to
            // its build: counts of 10 with forwarding and 14 without give "cycles <= 10" for the
            // first and "cycles <= 14" for the second. With a single build the entry stays as
            // parsed.
            for (std::size_t k = 0; k < builds.size() && ok; ++k) {
                ok = add("cycles <= " + std::to_string(cycles[k]), expectations, trouble);
                if (!ok || builds.size() < 2) continue;
                // back() is the entry that add has just appended, so this must follow a successful
                // add.
                expectations.back().build = builds[k] ? 1 : 0;
                expectations.back().text +=
                    builds[k] ? " (with forwarding)" : " (without forwarding)";
            }
        } else if (member.size() == 2 && member[0] == 'r' && member[1] >= '1' && member[1] <= '7') {
            ok = add(member + " = " + std::to_string(word_of(state.registers[member[1] - '0'])),
                     expectations, trouble);
        } else if (member.compare(0, 4, "mem[") == 0 && member.back() == ']') {
            std::vector<Expected> one;
            ok = add(member + " = 0", one, trouble);
            if (ok) {
                long address = one[0].address;
                const ListingLabel *label =
                    one[0].label.empty() ? nullptr : listing_label(listing, one[0].label.c_str());
                if (!one[0].label.empty() && label == nullptr) {
                    // Returns here rather than through the check after the branches, which would
                    // put "--compare" and the member in front a second time.
                    trouble =
                        "--compare " + member + ": no label " + one[0].label + " in " + solution;
                    return false;
                }
                // With a label, the parsed address is an offset from it: a label at 20 and an
                // address of 2 mean word 22. The bounds are checked on the sum, before memory is
                // indexed.
                if (label != nullptr) address += label->address;
                if (address < 0 || address >= state.length) {
                    trouble = "--compare " + member + ": no such word in " + solution + "'s memory";
                    return false;
                }
                ok = add(member + " = " + std::to_string(word_of(state.memory[address])),
                         expectations, trouble);
            }
        } else {
            trouble = "--compare: '" + member +
                      "' is none of registers, memory, r1..r7, mem[...], halts, no-red-cells, "
                      "pipeline-agrees, cycles";
            return false;
        }
        if (!ok) {
            trouble = "--compare " + member + ": " + trouble;
            return false;
        }
        // Applies only to the default list. Without a memory expectation, submissions would be
        // held to nothing but halting and agreement, whatever they computed. An explicit --compare
        // memory may add nothing.
        if (member == "memory" && compare == nullptr &&
            std::none_of(expectations.begin(), expectations.end(),
                         [](const Expected &e) { return e.kind == EXPECT_MEMORY; })) {
            trouble = std::string(solution) +
                      ": its run changes no labelled memory word, which is what a solution is "
                      "compared by: name what to compare with --compare (r1..r7, mem[LABEL], ...)";
            return false;
        }
    }
    // Marks every entry in the vector, including any that were there before the call.
    for (Expected &e : expectations)
        e.origin = "the solution " + std::string(solution) + " sets";
    return true;
}
