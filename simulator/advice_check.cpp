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

    std::string text = with_nop_after(listing, line);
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
