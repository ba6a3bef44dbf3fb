// The "Explanation" section: one paragraph a red ok cell, anchored as
// "cycle-K" and linked from the top of the section, then the run's figures.
// It follows the report's last table and ends the page.
#include "explain.h"

#include "final_state.h"
#include "run_counts.h"

namespace {

unsigned hex(Word word) { return static_cast<unsigned>(word); }

// The file name as HTML text: the characters that would make markup escaped.
void write_escaped(std::FILE *out, const char *text) {
    for (; *text != '\0'; ++text) {
        switch (*text) {
        case '&': std::fputs("&amp;", out); break;
        case '<': std::fputs("&lt;", out); break;
        case '>': std::fputs("&gt;", out); break;
        case '"': std::fputs("&quot;", out); break;
        default: std::fputc(*text, out); break;
        }
    }
}

// "the instruction at 0001 (addi)"
void write_instruction(std::FILE *out, int pc, int op) {
    std::fprintf(out, "the instruction at %04x (%s)", hex(pc), mnemonic(op));
}

// The same hazard met again on every pass of a loop: one phrase for all.
bool same_hazard(const Root &a, const Root &b) {
    return a.kind == ROOT_STALE_READ && b.kind == ROOT_STALE_READ && a.pc == b.pc &&
           a.reg == b.reg && a.producer_pc == b.producer_pc;
}

// "cycle 4", "cycles 4 and 9", "cycles 4, 9 and 14"
void write_cycles(std::FILE *out, const int *rows, int count) {
    std::fputs(count == 1 ? "cycle " : "cycles ", out);
    for (int k = 0; k < count; ++k) {
        if (k > 0) std::fputs(k + 1 == count ? " and " : ", ", out);
        std::fprintf(out, "%d", rows[k]);
    }
}

void write_hazard(std::FILE *out, const Root &r, const int *rows, int count) {
    std::fputs(count == 1 ? "the read-after-write hazard in " : "the read-after-write hazards in ",
               out);
    write_cycles(out, rows, count);
    std::fputs(", where ", out);
    write_instruction(out, r.pc, r.op);
    std::fprintf(out, " read r%d before ", r.reg);
    write_instruction(out, r.producer_pc, r.producer_op);
    std::fputs(" had written it back", out);
}

void write_root(std::FILE *out, const Root &r) {
    switch (r.kind) {
    case ROOT_STALE_READ: write_hazard(out, r, &r.row, 1); break;
    case ROOT_LEFTOVER_LOAD:
        std::fprintf(out,
                     "the load at %04x in cycle %d, whose data address %x lies outside the "
                     "loaded words, so that it passed on the value left over, %04x where the "
                     "reference had %04x",
                     hex(r.pc), r.row, hex(r.address), hex(r.read), hex(r.wanted));
        break;
    case ROOT_LEFTOVER_WORD:
        std::fprintf(out,
                     "the word with no opcode at %04x in cycle %d, which passed on the value "
                     "left over, %04x where the reference had %04x",
                     hex(r.pc), r.row, hex(r.read), hex(r.wanted));
        break;
    case ROOT_EARLY_FETCH:
        std::fprintf(out,
                     "the store at %04x in cycle %d, which wrote mem[0x%x] after the pipeline "
                     "had fetched the word there: IF runs two instructions ahead of EX",
                     hex(r.pc), r.row, hex(r.address));
        break;
    case ROOT_UNKNOWN:
        write_instruction(out, r.pc, r.op);
        std::fprintf(out, " in cycle %d, whose result the records do not account for", r.row);
        break;
    }
}

// One fixable stale read behind it all: spacing the two apart, or
// forwarding, would have put the right value there.
const Root *fixable_root(const Explanation &e, const RootSet &roots) {
    if (roots.total != 1) return nullptr;
    const Root &r = e.roots[roots.ids[0]];
    return r.kind == ROOT_STALE_READ && r.fixable ? &r : nullptr;
}

void write_advice(std::FILE *out, const Root &r, bool forwarding) {
    // Without forwarding a reader needs one instruction between it and the
    // producer: two ahead, the producer has left WB and written back.
    if (forwarding) return; // forwarding removes every such read
    std::fprintf(out,
                 " One instruction between %04x and %04x, or forwarding (tavrin-fwd), "
                 "would have avoided it.",
                 hex(r.producer_pc), hex(r.pc));
}

void write_roots(std::FILE *out, const Explanation &e, const RootSet &roots, bool forwarding) {
    if (roots.total == 0)
        return (void)std::fputs(" The records do not show where it went wrong.", out);
    std::fputs(" This goes back to ", out);
    bool written[ROOTS_NAMED] = {};
    for (int k = 0; k < roots.named; ++k) {
        if (written[k]) continue;
        if (k > 0) std::fputs("; ", out);
        const Root &r = e.roots[roots.ids[k]];
        int rows[ROOTS_NAMED], count = 0;
        for (int j = k; j < roots.named; ++j) {
            const Root &other = e.roots[roots.ids[j]];
            if (j > k && !same_hazard(r, other)) continue;
            written[j] = true;
            if (count == 0 || rows[count - 1] != other.row) rows[count++] = other.row;
        }
        if (r.kind == ROOT_STALE_READ)
            write_hazard(out, r, rows, count);
        else
            write_root(out, r);
    }
    if (roots.total > roots.named) std::fprintf(out, "; and %d more", roots.total - roots.named);
    std::fputs(".", out);
    if (const Root *r = fixable_root(e, roots)) write_advice(out, *r, forwarding);
}

// `role` says what the register was to the instruction: "its base address".
void write_operand(std::FILE *out, const Explanation &e, const OperandFault &o, const char *role,
                   int row, bool forwarding) {
    if (o.stale) {
        const Root &r = e.roots[o.roots.ids[0]];
        std::fprintf(out, " It read r%d, %s, in EX in cycle %d while ", o.reg, role, row);
        write_instruction(out, r.producer_pc, r.producer_op);
        std::fprintf(out,
                     ", which writes r%d, was in WB and had not yet written it back: it read "
                     "%04x where the reference had %04x.",
                     o.reg, hex(o.read), hex(o.wanted));
        if (r.fixable)
            write_advice(out, r, forwarding);
        else
            std::fprintf(out,
                         " The value being written back, %04x, was itself wrong (see <a "
                         "href=\"#cycle-%d\">cycle %d</a>).",
                         hex(r.written), r.row, r.row);
        return;
    }
    std::fprintf(out,
                 " It read r%d, %s, in cycle %d as the register file held it, but r%d "
                 "was wrong: %04x where the reference had %04x.",
                 o.reg, role, row, o.reg, hex(o.read), hex(o.wanted));
    write_roots(out, e, o.roots, forwarding);
}

bool any_wrong(const Fault &f) {
    return f.code || f.operands[0].wrong || f.operands[1].wrong || f.memory || f.leftover;
}

// What went wrong in EX with the instruction of opcode `op`.
void write_fault(std::FILE *out, const Explanation &e, const Fault &f, int op, bool forwarding) {
    if (f.code) {
        std::fprintf(out,
                     " The pipeline ran another word here than the reference: %04x (%s) where "
                     "the reference ran %04x (%s).",
                     hex(f.word), mnemonic(field_op(f.word)), hex(f.reference_word),
                     mnemonic(field_op(f.reference_word)));
        return write_roots(out, e, f.code_roots, forwarding);
    }
    const OperandFault &first = f.operands[0], &second = f.operands[1];
    // One register read for both operands (nand r5, r5, r5) is one read.
    bool one_read = first.wrong && second.wrong && first.reg == second.reg;
    char role[64];
    for (int k = 0; k < 2; ++k) {
        if (!f.operands[k].wrong) continue;
        if (one_read) {
            write_operand(out, e, first, "both its operands", f.row, forwarding);
            break;
        }
        std::snprintf(role, sizeof role, "its %s", operand_role(op, k));
        write_operand(out, e, f.operands[k], role, f.row, forwarding);
    }
    if (f.memory) {
        std::fprintf(out,
                     " It loaded mem[0x%x], the right address, but the word there was "
                     "wrong: %04x where the reference had %04x.",
                     hex(f.address), hex(f.loaded), hex(f.wanted));
        write_roots(out, e, f.memory_roots, forwarding);
    }
    if (f.leftover) {
        const Root &r = e.roots[f.roots.ids[0]];
        if (op == OP_LW)
            std::fprintf(out,
                         " Its data address %x lies outside the loaded words, so the load "
                         "delivered the value left over from before:",
                         hex(r.address));
        else
            std::fputs(" Its word has no opcode, so it delivered the value left over from before:",
                       out);
        std::fprintf(out,
                     " %04x here, %04x in the reference. The pipeline passes on the value "
                     "its ok column showed last (or, after an empty WB, the value WB wrote), "
                     "the reference the previous instruction's result.",
                     hex(r.read), hex(r.wanted));
    }
}

// The red cells after an entry that it stands for; `why` is said of them
// in the plural, `why_one` of one.
void write_following(std::FILE *out, const Entry &entry, const char *why, const char *why_one) {
    if (entry.more == 1)
        std::fprintf(out, " The red cell after this one (cycle %d) %s.", entry.last_row, why_one);
    else if (entry.more > 1)
        std::fprintf(out, " The %d red cells after this one (to cycle %d) %s.", entry.more,
                     entry.last_row, why);
}

// Where a branch or jump went elsewhere than the reference's, and why.
void write_branch(std::FILE *out, const Explanation &e, const Entry &entry, bool forwarding) {
    if (entry.branch_pc < 0) {
        std::fprintf(out, " The pipeline retired %04x where the reference ran %04x.",
                     hex(entry.next_pc), hex(entry.expected_next_pc));
        return;
    }
    std::fputs(" Wrong path: ", out);
    write_instruction(out, entry.branch_pc, entry.branch_op);
    std::fprintf(out, ", in EX in cycle %d, went on at %04x", entry.branch_row, hex(entry.next_pc));
    if (entry.expected_next_pc < 0)
        std::fputs(" where the reference went on to its halt.", out);
    else
        std::fprintf(out, " where the reference went on at %04x.", hex(entry.expected_next_pc));
    const Fault &f = entry.branch_fault;
    if (any_wrong(f))
        write_fault(out, e, f, entry.branch_op, forwarding);
    else
        std::fputs(" It read its operands as the reference did; the records do not show why.", out);
}

void write_wrong_path(std::FILE *out, const Explanation &e, const Entry &entry, bool forwarding) {
    write_branch(out, e, entry, forwarding);
    std::fputs(entry.to_halt ? " There the pipeline halted, short of the reference's end."
                             : " From here on the pipeline runs a different program.",
               out);
    write_following(out, entry, "come from that path and are not explained one by one",
                    "comes from that path");
}

void write_ended(std::FILE *out, const Explanation &e, const Simulation &sim, const Entry &entry) {
    const ReferenceRun &reference = sim.reference;
    if (reference.halted)
        std::fprintf(out, " The reference run had ended: it halted after %d instructions.",
                     reference.count);
    else
        std::fprintf(out, " The reference run had ended at its limit of %d instructions.",
                     TRACE_CAPACITY);
    std::fputs(" The pipeline still retires instructions, and each is compared with an empty "
               "trace entry (pc 0000, value 0000).",
               out);
    if (entry.path_row > 0)
        std::fprintf(
            out,
            " The pipeline has run a different program since <a href=\"#cycle-%d\">cycle %d</a>.",
            entry.path_row, entry.path_row);
    if (entry.branch_pc >= 0) {
        write_branch(out, e, entry, sim.forwarding);
        std::fputs(" From there on the pipeline ran a different program.", out);
    }
    write_following(out, entry, "are red for the same reason", "is red for the same reason");
}

void write_entry(std::FILE *out, const Simulation &sim, const Explanation &e, const Entry &entry) {
    std::fprintf(out, "<p id=\"cycle-%d\"><b>cycle %d</b>: %04x %s.", entry.row, entry.row,
                 hex(entry.pc), mnemonic(entry.op));
    switch (entry.kind) {
    case ENTRY_CODE:
    case ENTRY_OPERANDS:
    case ENTRY_MEMORY:
    case ENTRY_LEFTOVER: write_fault(out, e, entry.fault, entry.op, sim.forwarding); break;
    case ENTRY_WRONG_PATH: write_wrong_path(out, e, entry, sim.forwarding); break;
    case ENTRY_ENDED: write_ended(out, e, sim, entry); break;
    case ENTRY_UNKNOWN:
        std::fputs(" It read its operands and memory as the reference did; the records do not "
                   "show why its result differs.",
                   out);
        break;
    }
    std::fputs("\n", out);
}

void write_index(std::FILE *out, const Explanation &e, const RunCounts &counts, bool forwarding) {
    std::fprintf(out, "<p>%d ok cell%s red:", counts.mismatches,
                 counts.mismatches == 1 ? " is" : "s are");
    for (int k = 0; k < e.entry_count; ++k) {
        const Entry &entry = e.entries[k];
        std::fprintf(out, "%s <a href=\"#cycle-%d\">cycle %d</a>", k > 0 ? "," : "", entry.row,
                     entry.row);
        if (entry.more > 0) std::fprintf(out, " (and %d after it)", entry.more);
    }
    std::fputs(".", out);
    if (forwarding && counts.forwardings > 0)
        std::fprintf(out,
                     " Forwarding supplied every operand read directly behind its write "
                     "(forwardings: %d); what is red has other causes.",
                     counts.forwardings);
    std::fputs("\n", out);
}

void write_all_agree(std::FILE *out, const RunCounts &counts, bool forwarding) {
    std::fputs("<p>No ok cell is red: every instruction the pipeline retired agrees with the "
               "reference.",
               out);
    if (forwarding && counts.forwardings > 0)
        std::fprintf(out,
                     " Forwarding supplied %d operand%s that the instruction in WB had not "
                     "yet written back.",
                     counts.forwardings, counts.forwardings == 1 ? "" : "s");
    else if (forwarding)
        std::fputs(" No instruction needed a value from the one directly ahead of it.", out);
    std::fputs("\n", out);
}

// What goes before item k of a list of `count`: "", ", " or " and ".
const char *separator(int k, int count) {
    if (k == 0) return "";
    return k + 1 == count ? " and " : ", ";
}

// "the final state": the registers and memory words the pipeline ended with
// other values in than the reference, though an ok cell compares only a pc
// and a value.
void write_final_state(std::FILE *out, const FinalStateDifferences &d) {
    std::fputs("<p id=\"final-state\"><b>final state</b>: the pipeline ended with other values "
               "than the reference in ",
               out);
    for (int k = 0; k < d.register_count; ++k) {
        const RegisterDifference &r = d.registers[k];
        std::fprintf(out, "%sr%d (%04x in the reference, %04x in the pipeline)",
                     separator(k, d.register_count), r.reg, hex(r.reference), hex(r.pipeline));
    }
    if (d.register_count > 0 && d.memory_count > 0) std::fputs(" and in ", out);
    for (int k = 0; k < d.memory_count; ++k) {
        const MemoryDifference &m = d.memory[k];
        std::fprintf(out, "%smem[0x%x] (word %d: %04x in the reference, %04x in the pipeline)",
                     separator(k, d.memory_count), hex(m.address), m.address, hex(m.reference),
                     hex(m.pipeline));
    }
    std::fputs(". The ok column compares only each instruction's pc and value, so a wrong "
               "register or memory word need not show there.\n",
               out);
}

// No cell is red, yet the pipeline does not agree: its final state differs,
// or it halted short of the reference's end.
void write_none_red(std::FILE *out, const RunCounts &counts, bool forwarding, bool same) {
    std::fputs("<p>No ok cell is red, but the pipeline does not agree with the reference:", out);
    std::fputs(same ? " it halted short of the reference's end (below)."
                    : " its registers or memory end otherwise (<a href=\"#final-state\">final "
                      "state</a>).",
               out);
    if (forwarding && counts.forwardings > 0)
        std::fprintf(out, " Forwarding supplied %d operand%s.", counts.forwardings,
                     counts.forwardings == 1 ? "" : "s");
    std::fputs("\n", out);
}

void write_figure_start(std::FILE *out, const char *name) {
    std::fprintf(out, "<tr><th align=left>%s<td>", name);
}

void write_figures(std::FILE *out, const Simulation &sim, const RunCounts &counts) {
    std::fputs("<h4>Figures</h4>\n<p><table border>\n", out);
    write_figure_start(out, "cycles");
    std::fprintf(out, "%d\n", counts.last_row);
    write_figure_start(out, "instructions retired");
    std::fprintf(out, "%d (the reference ran %d)\n", counts.retired, sim.reference.count);
    write_figure_start(out, "cycles per instruction");
    if (counts.retired == 0)
        std::fputs("-\n", out);
    else
        std::fprintf(out, "%.2f\n", static_cast<double>(counts.last_row) / counts.retired);
    write_figure_start(out, "rows lost to squashes");
    std::fprintf(out, "%d\n", counts.squashed);
    write_figure_start(out, "memory rows");
    std::fprintf(out, "%d\n", counts.memory_rows);
    if (sim.forwarding) {
        write_figure_start(out, "forwardings");
        std::fprintf(out, "%d\n", counts.forwardings);
    }
    write_figure_start(out, "red ok cells");
    std::fprintf(out, "%d\n", counts.mismatches);
    write_figure_start(out, "addresses out of range");
    std::fprintf(out, "%d\n", counts.out_of_range);
    const PipelineRun &run = sim.pipeline;
    const CycleRecord &last = run.cycles[run.count - 1];
    write_figure_start(out, "end of the pipeline run");
    if (run.halted)
        std::fprintf(out, "halted in cycle %d, when the halt word from %04x reached WB\n",
                     last.number, hex(last.wb_stage.pc));
    else
        std::fprintf(out, "stopped at the %d-cycle limit without a halt\n", CYCLE_LIMIT);
    write_figure_start(out, "end of the reference run");
    if (sim.reference.halted)
        std::fprintf(out, "halted after %d instructions\n", sim.reference.count);
    else
        std::fprintf(out, "stopped at its limit of %d instructions\n", TRACE_CAPACITY);
    std::fputs("</table>\n", out);
}

Explanation explanation;

} // namespace

// What the loader made of a file that is not plain machine code.
void write_loading(std::FILE *out, const Simulation &sim) {
    if (sim.loaded.length == 0)
        std::fputs("<p>Not one word was loaded: the file holds no program.\n", out);
    const SkippedFields &skipped = sim.skipped;
    if (skipped.count == 0) return;
    bool one = skipped.count == 1;
    std::fprintf(out,
                 "<p>%d field%s of the file %s not a hexadecimal number, so %s read in part "
                 "or skipped; the first is on line %ld: <code>",
                 skipped.count, one ? "" : "s", one ? "is" : "are", one ? "it was" : "they were",
                 skipped.first_line);
    write_escaped(out, skipped.line_text.c_str());
    std::fprintf(out, "</code>; %s\n", ASSEMBLE_FIRST);
}

void write_explanation(std::FILE *out, const char *hex_name, const Simulation &sim) {
    explain_run(sim, explanation);
    RunCounts counts = count_run(sim);
    std::fputs("<h3 id=\"explanation\">Explanation</h3>\n<p>", out);
    write_escaped(out, hex_name);
    std::fputs(sim.forwarding ? ", with forwarding from WB into EX.\n" : ", without forwarding.\n",
               out);
    write_loading(out, sim);
    FinalStateDifferences differences;
    compare_final_state(sim, differences);
    bool same = same_final_state(differences);
    if (counts.mismatches == 0 && same && explanation.early_halt.row == 0)
        write_all_agree(out, counts, sim.forwarding);
    else if (counts.mismatches == 0)
        write_none_red(out, counts, sim.forwarding, same);
    else
        write_index(out, explanation, counts, sim.forwarding);
    for (int k = 0; k < explanation.entry_count; ++k)
        write_entry(out, sim, explanation, explanation.entries[k]);
    if (explanation.early_halt.row != 0) {
        std::fprintf(out,
                     "<p>The pipeline halted in cycle %d after %d of the %d instructions the "
                     "reference ran.",
                     explanation.early_halt.row, counts.retired, sim.reference.count);
        write_wrong_path(out, explanation, explanation.early_halt, sim.forwarding);
        std::fputs("\n", out);
    }
    if (!same) write_final_state(out, differences);
    write_figures(out, sim, counts);
    std::fputs("</html>\n", out);
}
