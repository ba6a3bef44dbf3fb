/*
 * Tests whether a nop after a given instruction makes the pipeline agree with the reference.
 * source_with_nop rebuilds the text, run_with_nop assembles it, runs both models and records
 * agreement per trace entry under the old addresses, and nop_fixes looks up one entry of the first
 * run in that record. run_with_nop must therefore come before nop_fixes, with the same simulation.
 */
#include "simulator/nop_advice.h"

#include "assembler/assemble.h"
#include "assembler/statement.h"
#include "simulator/final_state.h"

#include <cstdio>
#include <memory>

// Both halves repeat the same two operands, and parts is written only on success.
bool movi_parts(const Listing &listing, long line, MoviParts &parts) {
    const char *text = listing_text_of(listing, line);
    if (text == nullptr) return false;
    std::string cut = text; // split_statement cuts the line in place
    Statement s;
    if (!split_statement(&cut[0], cut.size(), s) || s.opcode == nullptr ||
        std::string(s.opcode) != "movi" || s.operand1 == nullptr || s.operand2 == nullptr)
        return false;
    std::string operands = std::string(s.operand1) + ", " + s.operand2;
    parts.label = s.label != nullptr ? std::string(s.label) + ":" : "";
    parts.lui = "lui " + operands;
    parts.lli = "lli " + operands;
    return true;
}

std::string source_with_nop(const Listing &listing, int writer_pc) {
    long line = listing_line_of(listing, writer_pc);
    if (line == 0) return "";
    std::size_t next = static_cast<std::size_t>(writer_pc) + 1;
    // If the next word comes from another line, a nop below this line directly follows the writer.
    // Otherwise the nop belongs inside the line, which only a movi allows.
    bool last_word = next >= listing.words.size() || listing.words[next].line != line;
    std::string source;
    for (long n = 1; n <= static_cast<long>(listing.lines.size()); ++n) {
        if (n != line) {
            source += listing.lines[n - 1] + "\n";
        } else if (last_word) {
            source += listing.lines[n - 1] + "\nnop\n";
        } else {
            MoviParts parts;
            if (!movi_parts(listing, line, parts)) return "";
            source += parts.label + " " + parts.lui + "\nnop\n" + parts.lli + "\n";
        }
    }
    return source;
}

namespace {

// The machine code of `source`; false when it does not assemble or does not
// fit memory.
bool assembled(std::string &source, Machine &machine) {
    // The stream reads the string's own buffer, so source must be non-empty and stay unchanged
    // until fclose.
    std::FILE *in = fmemopen(&source[0], source.size(), "r");
    if (in == nullptr) return false;
    AssemblyOptions options;
    options.source = in;
    options.source_name = "rebuilt";
    AssemblyResult result = assemble(options);
    std::fclose(in);
    if (!result.assembled || result.words.size() > static_cast<std::size_t>(MEMORY_SIZE))
        return false;
    reset_machine(machine);
    for (Word w : result.words)
        machine.memory[machine.length++] = w;
    return true;
}

} // namespace

void run_with_nop(const Simulation &sim, const Listing &listing, int writer_pc, NopRun &run) {
    run = NopRun{};
    // Set before the early return: a source that cannot be rebuilt or assembled counts as done but
    // not assembled, and nop_fixes answers false for it.
    run.done = true;
    std::string source = source_with_nop(listing, writer_pc);
    std::unique_ptr<Simulation> again(new Simulation()); // some hundred KiB: off the stack
    if (source.empty() || !assembled(source, again->loaded)) return;
    run.assembled = true;
    again->forwarding = sim.forwarding;
    run_models(*again);
    const ReferenceRun &reference = again->reference;
    for (int j = 0; j < reference.count; ++j) {
        int pc = reference.trace[j].pc;
        // With writer_pc 4, address 5 is the nop and becomes -1, 6 maps back to 5, and 4 stays 4.
        run.pcs.push_back(pc == writer_pc + 1 ? -1 : pc > writer_pc + 1 ? pc - 1 : pc);
    }
    // Entries the pipeline never retires keep this false.
    run.agrees.assign(static_cast<std::size_t>(reference.count), false);
    int retired = 0;
    const PipelineRun &pipeline = again->pipeline;
    for (int n = 0; n < rows_of(pipeline); ++n) {
        const Retirement &x = pipeline.cycles[n].retired;
        if (!x.valid) continue;
        // Retirements past the reference's end have no entry but are still counted, so the
        // equality for ends_as_reference fails.
        if (retired < reference.count) run.agrees[static_cast<std::size_t>(retired)] = x.matches;
        retired += 1;
    }
    std::unique_ptr<FinalStateDifferences> differences(new FinalStateDifferences());
    compare_final_state(*again, *differences);
    // A listed access overrides a retirement that matched.
    for (int k = 0; k < differences->access_count; ++k) {
        int entry = differences->accesses[k].entry;
        if (entry >= 0 && entry < reference.count)
            run.agrees[static_cast<std::size_t>(entry)] = false;
    }
    run.ends_as_reference = pipeline.halted && reference.halted && retired == reference.count;
}

bool nop_fixes(const Simulation &sim, const NopRun &run, int index) {
    if (!run.assembled) return false;
    const ReferenceRun &reference = sim.reference;
    if (index < 0 || index >= reference.count) return run.ends_as_reference;
    int pc = reference.trace[index].pc, met = 0;
    // Counts visits to pc up to and including index, so in a loop the third visit is compared with
    // the third visit in the rebuilt run; if that run has fewer, the answer is false.
    for (int j = 0; j <= index; ++j)
        met += reference.trace[j].pc == pc;
    for (std::size_t j = 0; j < run.pcs.size(); ++j)
        if (run.pcs[j] == pc && --met == 0) return run.agrees[j];
    return false;
}
