#include "advice_check.h"

#include "assemble.h"
#include "source_lines.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The source of `listing` with "nop" as a line of its own after `line`.
std::string with_nop_after(const Listing &listing, long line) {
    std::string text;
    for (std::size_t n = 1; n <= listing.lines.size(); ++n) {
        text += listing.lines[n - 1] + "\n";
        if (static_cast<long>(n) == line) text += "        nop\n";
    }
    return text;
}

// The retirement of trace entry `entry` in `sim`: whether its ok cell is
// white and its access, if any, went to the reference's address.
bool entry_agrees(const Simulation &sim, int entry) {
    const PipelineRun &run = sim.pipeline;
    const TraceEntry &t = sim.reference.trace[entry];
    int retired = 0;
    for (int n = 1; n < rows_of(run); ++n) {
        const Retirement &r = run.cycles[n].retired;
        if (!r.valid || retired++ != entry) continue;
        const ExRecord &x = run.cycles[n - 1].ex_stage;
        if (!r.matches || x.head.pc != t.pc) return false;
        return !x.mem_access || x.address == t.address;
    }
    return false; // it never retired
}

// Whether instance `instance` of the word that lands at `moved_pc` agrees
// when the program is the source `text`.
bool rebuilt_mends(const Simulation &sim, std::string text, int moved_pc, int instance) {
    std::FILE *source = fmemopen(&text[0], text.size(), "r");
    if (source == nullptr) return false;
    AssemblyOptions options;
    options.source = source;
    options.source_name = "advice.asm";
    AssemblyResult assembled = assemble(options);
    std::fclose(source);
    if (!assembled.assembled || assembled.words.size() > static_cast<std::size_t>(MEMORY_SIZE))
        return false;

    std::unique_ptr<Simulation> changed(new Simulation{}); // some hundred KiB: off the stack
    changed->forwarding = sim.forwarding;
    reset_machine(changed->loaded);
    for (std::size_t a = 0; a < assembled.words.size(); ++a)
        changed->loaded.memory[a] = assembled.words[a];
    changed->loaded.length = static_cast<int>(assembled.words.size());
    run_models(*changed);
    const ReferenceRun &reference = changed->reference;
    for (int n = 0, seen = 0; n < reference.count; ++n) {
        if (reference.trace[n].pc != moved_pc) continue;
        if (seen++ == instance) return entry_agrees(*changed, n);
    }
    return false;
}

} // namespace

bool nop_line_mends(const Simulation &sim, const Listing &listing, int writer_pc, int reader_pc,
                    int instance) {
    long line = source_line_of(&listing, writer_pc);
    if (line == 0 || line == source_line_of(&listing, reader_pc)) return false;
    // The words of the writer's line keep their addresses; every word after
    // them moves one on.
    int last = writer_pc;
    while (last + 1 < static_cast<int>(listing.words.size()) &&
           listing.words[last + 1].line == line)
        last += 1;
    int moved_pc = reader_pc > last ? reader_pc + 1 : reader_pc;
    return rebuilt_mends(sim, with_nop_after(listing, line), moved_pc, instance);
}

bool movi_operands(const Listing &listing, long line, std::string &head, std::string &reg,
                   std::string &value) {
    if (line <= 0 || line > static_cast<long>(listing.lines.size())) return false;
    std::string text = listing.lines[line - 1];
    text = text.substr(0, text.find('#'));
    std::size_t at = text.find("movi");
    std::size_t comma = text.find(',', at);
    if (at == std::string::npos || comma == std::string::npos) return false;
    auto trimmed = [](const std::string &s) {
        std::size_t from = s.find_first_not_of(" \t"), to = s.find_last_not_of(" \t\r");
        return from == std::string::npos ? std::string() : s.substr(from, to - from + 1);
    };
    head = text.substr(0, at);
    reg = trimmed(text.substr(at + 4, comma - at - 4));
    value = trimmed(text.substr(comma + 1));
    return !reg.empty() && !value.empty();
}

bool split_movi_mends(const Simulation &sim, const Listing &listing, int writer_pc, int instance) {
    long line = source_line_of(&listing, writer_pc);
    std::string head, reg, value;
    if (!movi_operands(listing, line, head, reg, value)) return false;
    std::string text;
    for (std::size_t n = 1; n <= listing.lines.size(); ++n) {
        if (static_cast<long>(n) != line) {
            text += listing.lines[n - 1] + "\n";
            continue;
        }
        text += head + "lui " + reg + ", " + value + "\n        nop\n        lli " + reg + ", " +
                value + "\n";
    }
    // lui keeps its address, the nop takes the next, lli the one after.
    return rebuilt_mends(sim, text, writer_pc + 2, instance);
}
