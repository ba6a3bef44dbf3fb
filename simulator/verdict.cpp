/*
 * Builds the one-line verdict from the run's counts, its final-state differences and, when there
 * is one, its explanation. verdict_of chooses the agreeing or the differing form; for the latter
 * it gathers the parts in order, joins them and appends what first_cause finds. first_cause looks
 * through the entries of the explanation, then the hazard notes, then the state causes, and an
 * empty string from it means that no cause is added.
 */
#include "simulator/verdict.h"

#include <string>

namespace {

std::string number(int n) { return std::to_string(n); }

// "a", "a and b", "a, b and c"
std::string joined(const std::string *parts, int count) {
    std::string text;
    // The test for the first part comes before the one for the last, so a single part gets no "
    // and ".
    for (int k = 0; k < count; ++k)
        text += (k == 0 ? "" : k + 1 == count ? " and " : ", ") + parts[k];
    return text;
}

std::string hex_word(int value) {
    char text[16];
    // The mask keeps the text to four digits: -1 gives ffff.
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value) & 0xFFFF);
    return text;
}

// "2 red ok cells (cycles 6, 8)"; past three cycles, the first and a count.
std::string red_cells(const Simulation &sim, const RunCounts &counts) {
    std::string text =
        number(counts.mismatches) + (counts.mismatches == 1 ? " red ok cell (" : " red ok cells (");
    if (counts.mismatches > 3)
        return text + "from cycle " + number(counts.first_mismatch_row) + ")";
    text += counts.mismatches == 1 ? "cycle " : "cycles ";
    const PipelineRun &run = sim.pipeline;
    int listed = 0;
    for (int n = 0; n < rows_of(run); ++n) {
        const Retirement &r = run.cycles[n].retired;
        // A row in which nothing retired has no ok cell to count.
        if (!r.valid || r.matches) continue;
        text += (listed++ > 0 ? ", " : "") + number(run.cycles[n].number);
    }
    return text + ")";
}

// "r2, mem[0x5] wrong at the end"; past three, a count of the rest.
std::string wrong_at_end(const FinalStateDifferences &d) {
    std::string names[3];
    // Registers take the three places first. With 2 registers and 4 memory words, the text names
    // both registers and one word, and ends in "and 3 more".
    int count = 0, total = d.register_count + d.memory_count;
    for (int k = 0; k < d.register_count && count < 3; ++k)
        names[count++] = "r" + number(d.registers[k].reg);
    for (int k = 0; k < d.memory_count && count < 3; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "mem[0x%x]", static_cast<unsigned>(d.memory[k].address));
        names[count++] = name;
    }
    std::string text;
    for (int k = 0; k < count; ++k)
        text += (k > 0 ? ", " : "") + names[k];
    if (total > count) text += " and " + number(total - count) + " more";
    return text + " wrong at the end";
}

std::string root_phrase(const Root &r) {
    // An unknown root gives an empty phrase, which first_cause takes as no answer and searches on.
    switch (r.kind) {
    case ROOT_STALE_READ:
        return "a read-after-write hazard on r" + number(r.reg) + " in cycle " + number(r.row);
    case ROOT_LEFTOVER_LOAD: return "a load outside the loaded words in cycle " + number(r.row);
    case ROOT_LEFTOVER_WORD: return "a word with no opcode in cycle " + number(r.row);
    case ROOT_EARLY_FETCH:
        return "a store in cycle " + number(r.row) + " to a word IF had fetched already";
    case ROOT_UNKNOWN: break;
    }
    return "";
}

// The first cause the explanation found: the first root of the first red
// cell, else the first stale read no cell shows.
std::string first_cause(const Simulation &sim, const Explanation &e) {
    for (int k = 0; k < e.entry_count; ++k) {
        const Entry &entry = e.entries[k];
        // The entry's own fault is asked before that of its branch. If neither yields a phrase,
        // the kinds below are tried, and then the next entry.
        for (const Fault *f : {&fault_of(e, entry), &branch_fault_of(e, entry)}) {
            int root = next_root(f->roots, -1);
            if (root >= 0 && !root_phrase(e.roots[root]).empty()) return root_phrase(e.roots[root]);
        }
        if (entry.kind == ENTRY_WRONG_PATH && entry.branch_pc >= 0)
            return "the branch or jump at " + hex_word(entry.branch_pc) +
                   " went elsewhere in cycle " + number(entry.branch_row);
        if (entry.kind == ENTRY_ENDED)
            return sim.reference.halted ? "the pipeline ran on past the reference's halt"
                                        : "the reference stopped at its limit";
    }
    for (int k = 0; k < e.hazard_note_count; ++k) {
        const HazardNote &h = e.hazard_notes[k];
        // Harmless notes are passed over; the first of the others decides the answer.
        if (h.harmless) continue;
        // The note holds indexes alone: its cycle's fault leads to the operand, and the operand to
        // the root.
        return root_phrase(e.roots[e.faults[h.cycle_index].operands[h.operand].hazard_root]);
    }
    for (int k = 0; k < e.state_cause_count; ++k) {
        const StateCause &s = e.state_causes[k];
        // Of the state causes, those of memory with a stale operand are the ones that can be put
        // into words here.
        if (s.memory && s.operand >= 0 && s.operand_stale)
            return "a read-after-write hazard on r" + number(s.operand_reg) + " in cycle " +
                   number(s.row);
    }
    return "";
}

} // namespace

std::string verdict_of(const Simulation &sim, const RunAnalysis &analysis) {
    const RunCounts &counts = analysis.counts;
    const FinalStateDifferences &d = analysis.differences;
    std::string text;
    if (analysis.agrees) {
        text = "The pipeline agrees with the reference: " + number(counts.retired) +
               (counts.retired == 1 ? " instruction" : " instructions") +
               " retired alike, and the same registers and memory at the end.";
    } else {
        // At most four places are filled, since the three halt cases below exclude one another.
        std::string parts[6];
        int count = 0;
        if (counts.mismatches > 0) parts[count++] = red_cells(sim, counts);
        if (!same_final_state(d)) parts[count++] = wrong_at_end(d);
        if (d.access_count > 0)
            parts[count++] = number(d.access_count) +
                             (d.access_count == 1 ? " load or store" : " loads or stores") +
                             " sent elsewhere (the first at " + hex_word(d.accesses[0].pc) + ")";
        if (!sim.pipeline.halted && sim.reference.halted)
            parts[count++] = "no halt within the " + number(CYCLE_LIMIT) + "-cycle limit";
        else if (sim.pipeline.halted && !sim.reference.halted)
            parts[count++] = "a halt the reference never reaches";
        else if (sim.pipeline.halted && counts.retired < sim.reference.count)
            parts[count++] = "a halt short of the reference's end";
        text = "The pipeline differs from the reference: " + joined(parts, count);
        std::string cause = analysis.explained ? first_cause(sim, analysis.explanation) : "";
        if (!cause.empty()) text += "; cause: " + cause;
        text += ".";
    }
    // Added to both forms, because two runs can agree up to the limit without a halt.
    if (!sim.reference.halted)
        text += " The program never halts: the reference stopped at its limit of " +
                number(TRACE_CAPACITY) + " instructions.";
    return text;
}
