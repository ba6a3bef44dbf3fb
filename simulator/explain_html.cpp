// The "Explanation" section: one paragraph a red ok cell, anchored as
// "cycle-K" and linked from the top of the section, a paragraph for every
// access outside the loaded words and one for the final state, then the
// run's figures. It follows the report's last table and ends the page.
#include "simulator/explain_html.h"

#include "simulator/final_state.h"
#include "common/html_text.h"
#include "simulator/nop_advice.h"
#include "simulator/run_counts.h"
#include "simulator/source_lines.h"
#include "common/text_layout.h"
#include "simulator/verdict.h"

#include <memory>

namespace {

// What every writer below reads.
struct Context {
    // The references and pointers are borrowed. write_explanation builds the one Context on its
    // stack, so nothing here may be kept after that call returns.
    std::FILE *out;
    const Simulation &sim;
    const Explanation &e;
    const FinalStateDifferences &differences;
    const Listing *listing; // the source lines; null: pcs alone
};

// With a listing, the source line of the instruction at `pc` as a link to
// "#line-N", the row of the section's own source (or of a page that shows
// the source); "" without one, or where no word of the listing stands.
std::string line_link(const Context &x, int pc) {
    // Lines count from 1, which leaves 0 free to mean that there is no line to link to. The number
    // has to match the span ids that write_source prints, or the link leads nowhere.
    long line = source_line_of(x.listing, pc);
    if (line == 0) return "";
    std::string n = std::to_string(line);
    return "<a href=\"#line-" + n + "\">line " + n + "</a>";
}

// What follows a pc the prose names: " (line 14)", or "".
std::string line_note(const Context &x, int pc) {
    // An empty link is passed back as it is, so that the prose does not end up with a bare pair of
    // parentheses. Callers can therefore print the result without a test of their own.
    std::string link = line_link(x, pc);
    return link.empty() ? link : " (" + link + ")";
}

// The same inside parentheses that name the opcode already: ", line 14".
std::string line_comma(const Context &x, int pc) {
    std::string link = line_link(x, pc);
    return link.empty() ? link : ", " + link;
}

// After the pc and mnemonic that head a paragraph, the line as written as
// well: " (line 14: <code>add r2, r2, r1</code>)".
std::string line_quote(const Context &x, int pc) {
    std::string link = line_link(x, pc);
    // This return also protects the dereference of x.listing below: a link that is not empty means
    // that a listing was there and had a line for this pc.
    if (link.empty()) return link;
    // The source text is put into the page between code tags, so it is escaped: a comment in the
    // program with a less-than sign or an ampersand would otherwise be taken as markup.
    std::string text = trimmed_line_text(*x.listing, source_line_of(x.listing, pc));
    return " (" + link + ": <code>" + escape_html(text) + "</code>)";
}

// "the instruction at 0001 (addi)", with a listing "(addi, line 18)"
void write_instruction(const Context &x, int pc, int op) {
    // The string from line_comma is a temporary that lives until the end of this call. Its c_str()
    // may be used as an argument here, but must not be stored in a pointer for a later statement.
    std::fprintf(x.out, "the instruction at %04x (%s%s)", hex(pc), opcode_name(op),
                 line_comma(x, pc).c_str());
}

// What goes before item k of a list of `count`: "", ", " or " and ".
const char *separator(int k, int count) {
    // For a count of 3 the items get "", ", " and " and ", which reads "4, 9 and 14". The test for
    // the first item comes first, so a list of one gets no "and" though it is also the last.
    if (k == 0) return "";
    return k + 1 == count ? " and " : ", ";
}

// The same hazard met again on every pass of a loop: one phrase for all.
bool same_hazard(const Root &a, const Root &b) {
    // The row and the values read are left out of the comparison on purpose of merging: two passes
    // may read different values and are still one hazard. Roots of other kinds do not match even
    // themselves, so callers must put the first root of a group in without asking here.
    return a.kind == ROOT_STALE_READ && b.kind == ROOT_STALE_READ && a.pc == b.pc &&
           a.reg == b.reg && a.producer_pc == b.producer_pc;
}

// "cycle 4", "cycles 4 and 9", "cycles 4, 9 and 14"
void write_cycles(std::FILE *out, const int *rows, int count) {
    std::fputs(count == 1 ? "cycle " : "cycles ", out);
    for (int k = 0; k < count; ++k)
        std::fprintf(out, "%s%d", separator(k, count), rows[k]);
}

// Writes a phrase without a leading space or a full stop, as callers set it in the middle of a
// sentence. The cycles come from `rows` and not from r.row, because r may stand for a group of
// equal hazards, one row for each pass.
void write_hazard(const Context &x, const Root &r, const int *rows, int count) {
    std::FILE *out = x.out;
    std::fputs(count == 1 ? "the read-after-write hazard in " : "the read-after-write hazards in ",
               out);
    write_cycles(out, rows, count);
    std::fputs(", where ", out);
    write_instruction(x, r.pc, r.op);
    std::fprintf(out, " read r%d before ", r.reg);
    write_instruction(x, r.producer_pc, r.producer_op);
    std::fputs(" had written it back", out);
}

// The counterpart of write_hazard for a single root, again a phrase that the caller ends. The
// values shown come from the root itself, that is from the place where things first went wrong,
// and not from the red cell that is being explained.
void write_root(const Context &x, const Root &r) {
    std::FILE *out = x.out;
    std::string at = line_note(x, r.pc);
    switch (r.kind) {
    // The address of the single row serves as a list of one, which gives the singular wording
    // "hazard in cycle N".
    case ROOT_STALE_READ: write_hazard(x, r, &r.row, 1); break;
    case ROOT_LEFTOVER_LOAD:
        std::fprintf(out,
                     "the load at %04x%s in cycle %d, whose data address %x lies outside the "
                     "loaded words, so that it passed on the value left over, %04x where the "
                     "reference had %04x",
                     hex(r.pc), at.c_str(), r.row, hex(r.address), hex(r.read), hex(r.wanted));
        break;
    case ROOT_LEFTOVER_WORD:
        std::fprintf(out,
                     "the word with no opcode at %04x%s in cycle %d, which passed on the value "
                     "left over, %04x where the reference had %04x",
                     hex(r.pc), at.c_str(), r.row, hex(r.read), hex(r.wanted));
        break;
    case ROOT_EARLY_FETCH:
        // With IF two instructions ahead, a store at 0005 is in EX while 0006 has already been
        // fetched. If it writes word 6, the pipeline still runs the old word there, where the
        // reference runs the new one.
        std::fprintf(out,
                     "the store at %04x%s in cycle %d, which wrote mem[0x%x] after the pipeline "
                     "had fetched the word there: IF runs two instructions ahead of EX",
                     hex(r.pc), at.c_str(), r.row, hex(r.address));
        break;
    case ROOT_UNKNOWN:
        write_instruction(x, r.pc, r.op);
        std::fprintf(out, " in cycle %d, whose result the records do not account for", r.row);
        break;
    }
}

// A change the model, run again with it, showed would have made this cell
// agree. Nothing when none did.
void write_advice(const Context &x, const Advice &a) {
    // Forwarding is no advice for a run that had it already, so it is dropped there whatever the
    // record says.
    bool forwarding = a.forwarding && !x.sim.forwarding;
    // With between 1 and forwarding possible, the sentence offers both: one instruction between,
    // or forwarding. With between 0 only forwarding is offered, and with neither nothing is
    // written, so callers need not test the advice first.
    if (a.between > 0) {
        if (a.between == 1)
            std::fputs(" One instruction", x.out);
        else
            std::fprintf(x.out, " %d instructions", a.between);
        std::fprintf(x.out, " between %04x%s and %04x%s%s would have avoided it.", hex(a.writer_pc),
                     line_note(x, a.writer_pc).c_str(), hex(a.reader_pc),
                     line_note(x, a.reader_pc).c_str(),
                     forwarding ? ", or forwarding (tavrin-fwd)," : "");
        // A movi makes both words of one line: the instruction between goes
        // between the two instructions it stands for, which the check wrote.
        long line = source_line_of(x.listing, a.writer_pc);
        // The order of the tests below matters. A line of 0 would compare equal for two pcs that
        // both have no line, and it must be ruled out before the listing is dereferenced. `parts`
        // is read only after movi_parts has returned true.
        MoviParts parts;
        if (line != 0 && line == source_line_of(x.listing, a.reader_pc) &&
            movi_parts(*x.listing, line, parts))
            std::fprintf(x.out,
                         " Both are words of line %ld: write it as <code>%s</code>, then the"
                         " instruction between, then <code>%s</code>.",
                         line, escape_html(parts.lui).c_str(), escape_html(parts.lli).c_str());
    } else if (forwarding) {
        std::fputs(" Forwarding (tavrin-fwd) would have avoided it.", x.out);
    }
}

// Writes one whole sentence for a set of roots, then the advice. It names up to ROOTS_NAMED roots,
// folds equal hazards into one phrase with several cycles, and gives just a count of cycles for
// the roots beyond that, so that a long loop does not fill the page.
void write_roots(const Context &x, const RootSet &roots, const Advice &advice) {
    std::FILE *out = x.out;
    const Explanation &e = x.e;
    // An empty set ends here, before the advice: with no root named there would be nothing for
    // "would have avoided it" to refer to. The cast lets the call stand as the return expression
    // of a void function.
    if (roots_total(roots) == 0)
        return (void)std::fputs(" The records do not show where it went wrong.", out);
    std::fputs(" This goes back to ", out);
    int ids[ROOTS_NAMED], named = 0;
    // next_root is given the id before the one wanted, so -1 starts the walk, and a negative
    // result ends it. The last id kept is where the count of the remaining roots takes over
    // further down.
    for (int id = next_root(roots, -1); id >= 0 && named < ROOTS_NAMED; id = next_root(roots, id))
        ids[named++] = id;
    // Marks the roots that went into an earlier phrase. Take a stale read in cycle 4, a leftover
    // load, and the same stale read in cycle 9: the first pass writes "cycles 4 and 9" and marks
    // both, the second writes the load, and the third is skipped.
    bool written[ROOTS_NAMED] = {};
    for (int k = 0; k < named; ++k) {
        if (written[k]) continue;
        // Root 0 is written on the first pass, so a later root that gets this far has text in
        // front of it and needs the semicolon.
        if (k > 0) std::fputs("; ", out);
        const Root &r = e.roots[ids[k]];
        int rows[ROOTS_NAMED], count = 0;
        for (int j = k; j < named; ++j) {
            const Root &other = e.roots[ids[j]];
            // The root itself (j equal to k) is let through without the comparison, because
            // same_hazard is false for kinds other than stale reads. Such a root thus forms a
            // group of its own.
            if (j > k && !same_hazard(r, other)) continue;
            written[j] = true;
            // Two roots of one cycle, one after the other, would print that cycle twice, so a row
            // equal to the last one kept is left out.
            if (count == 0 || rows[count - 1] != other.row) rows[count++] = other.row;
        }
        if (r.kind == ROOT_STALE_READ)
            write_hazard(x, r, rows, count);
        else
            write_root(x, r);
    }
    // The rest, counted by the cycles they happened in: never more than the
    // run has rows.
    if (named == ROOTS_NAMED) {
        // Sized for row numbers up to 2 * CYCLE_LIMIT + 1; a row outside that range is not
        // counted. Several roots in one cycle count once: with rows 30, 30 and 34 left over, the
        // text is "and causes in 2 more cycles".
        bool seen[2 * CYCLE_LIMIT + 2] = {};
        int cycles = 0;
        int last = ids[named - 1];
        for (int id = next_root(roots, last); id >= 0; id = next_root(roots, id)) {
            int row = e.roots[id].row;
            if (row < 0 || row >= 2 * CYCLE_LIMIT + 2 || seen[row]) continue;
            seen[row] = true;
            cycles += 1;
        }
        // Exactly ROOTS_NAMED roots also lead here, with none left to count. Then nothing is
        // added.
        if (cycles > 0)
            std::fprintf(out, "; and causes in %d more cycle%s", cycles, cycles == 1 ? "" : "s");
    }
    std::fputs(".", out);
    write_advice(x, advice);
}

// `role` says what the register was to the instruction: "its base address".
void write_operand(const Context &x, const OperandFault &o, const char *role, int row) {
    std::FILE *out = x.out;
    // A stale read is told first and ends in a return. The two cases below it both speak of a
    // wrong value, but a hazard is told even when the old value was by chance the right one.
    if (o.hazard) {
        std::fprintf(out, " It read r%d, %s, in EX in cycle %d while ", o.reg, role, row);
        write_instruction(x, o.writer_pc, o.writer_op);
        std::fprintf(out, ", which writes r%d, was in WB and had not yet written it back", o.reg);
        if (o.wrong)
            std::fprintf(out, ": it read %04x where the reference had %04x.", hex(o.read),
                         hex(o.wanted));
        else
            std::fprintf(out,
                         ", a read-after-write hazard; the old value it read, %04x, happens to "
                         "be the reference's.",
                         hex(o.read));
        // Forwarding, which would mend both, is said once, after the value's roots.
        Advice advice = o.hazard_advice;
        // `advice` is a copy, so clearing the flag leaves the explanation untouched. If both
        // records offer forwarding, the hazard's sentence names at most the instruction between,
        // and forwarding comes after the roots of the value.
        if (o.wrong && o.value_wrong && o.value_advice.forwarding) advice.forwarding = false;
        write_advice(x, advice);
        // Two things went wrong here: the read came too early, and the value it missed was not
        // right either. Curing the hazard alone would have delivered o.written, so the roots of
        // that value are followed as well.
        if (o.wrong && o.value_wrong) {
            std::fprintf(out, " The value being written back, %04x, was itself wrong.",
                         hex(o.written));
            write_roots(x, o.roots, o.value_advice);
        }
        return;
    }
    // A forwarded value is by construction the newest one, so timing is not to blame. What remains
    // to be told is why the instruction in WB held a wrong value, which the roots at the end of
    // this function do for both remaining cases.
    if (o.forwarded) {
        std::fprintf(out, " It read r%d, %s, in EX in cycle %d, forwarded from ", o.reg, role, row);
        write_instruction(x, o.writer_pc, o.writer_op);
        std::fprintf(out, " in WB, but the value was wrong: %04x where the reference had %04x.",
                     hex(o.read), hex(o.wanted));
    } else {
        std::fprintf(out,
                     " It read r%d, %s, in cycle %d as the register file held it, but r%d "
                     "was wrong: %04x where the reference had %04x.",
                     o.reg, role, row, o.reg, hex(o.read), hex(o.wanted));
    }
    write_roots(x, o.roots, o.value_advice);
}

// Tells write_branch whether write_fault will have a finding to print. Hazards count even if the
// value read was right, as write_fault tells those too. f.wrong is left out: it says that a result
// differs, not why.
bool any_wrong(const Fault &f) {
    return f.code || f.operands[0].wrong || f.operands[1].wrong || f.operands[0].hazard ||
           f.operands[1].hazard || f.memory || f.leftover;
}

// "mem[0x14] (address 20)", "mem[0xffffffff] (address -1)"
void write_address(std::FILE *out, int address) {
    std::fprintf(out, "mem[0x%x] (address %d)", hex(address), address);
}

// "the program loads 6 words: valid addresses are 0 to 5"
void write_loaded(const Context &x) {
    int length = x.sim.loaded.length;
    // Without this case the range would read "0 to -1". Both texts come without a full stop, since
    // one caller sets them in parentheses and the others after "but".
    if (length == 0)
        std::fputs("the program loads no words, so no data address is valid", x.out);
    else
        std::fprintf(x.out, "the program loads %d word%s: valid addresses are 0 to %d", length,
                     length == 1 ? "" : "s", length - 1);
}

// What would make an access valid, as explain.cpp decided it; `many`: of
// several accesses, each with that fix.
void write_range_fix(const Context &x, RangeFix fix, bool many = false) {
    // RANGE_STALE_BASE matches neither test and writes nothing: there the address itself is wrong,
    // so advice about reserving words would mislead. write_stale_base has the text for it.
    if (fix == RANGE_RESERVE)
        std::fputs(many ? " To use those words, reserve them in the program (.fill or .space "
                          "after the code)."
                        : " To use that word, reserve it in the program (.fill or .space after "
                          "the code).",
                   x.out);
    else if (fix == RANGE_OUTSIDE_MEMORY)
        std::fprintf(x.out, " %s outside the %d-word memory, where no reservation helps.",
                     many ? "Those addresses lie" : "The address lies", MEMORY_SIZE);
}

// Where the stale read behind an access is told: its red cell, the
// hazards no cell shows, or the final state.
void write_stale_base(const Context &x, const RangeAccess &a) {
    const Explanation &e = x.e;
    std::string target = a.stale_link > 0 ? "cycle-" + std::to_string(a.stale_link) : "final-state";
    // The loop runs only if no red cell tells the read. A note for the same row moves the link
    // from the final state to the "hazards" paragraph that write_hazard_notes opens. The target
    // has to be one of the ids used there, in write_entry and in write_final_state.
    for (int k = 0; k < e.hazard_note_count && a.stale_link == 0; ++k)
        if (e.faults[e.hazard_notes[k].cycle_index].row == a.stale_row) target = "hazards";
    std::fprintf(x.out,
                 " Its base register r%d was read stale in cycle %d (<a href=\"#%s\">a "
                 "read-after-write hazard</a>): the address is not the one the program computes, "
                 "and no reservation helps.",
                 a.stale_reg, a.stale_row, target.c_str());
}

// What went wrong in EX with the instruction of opcode `op`.
void write_fault(const Context &x, const Fault &f, int op) {
    std::FILE *out = x.out;
    // A different word means that operands and results are not those of the reference's
    // instruction, so comparing them would explain nothing. The roots of the changed word are
    // told, and the rest of the fault is left out.
    if (f.code) {
        std::fprintf(out,
                     " The pipeline ran another word here than the reference: %04x (%s) where "
                     "the reference ran %04x (%s).",
                     hex(f.word), opcode_name(field_op(f.word)), hex(f.reference_word),
                     opcode_name(field_op(f.reference_word)));
        return write_roots(x, f.code_roots, f.code_advice);
    }
    char role[64];
    for (int k = 0; k < 2; ++k) {
        const OperandFault &o = f.operands[k];
        if (!o.used || !(o.wrong || o.hazard)) continue;
        // One register served as both operands. The first finding covers the two, and the break
        // keeps the same sentence from appearing again for the second.
        if (f.one_read) {
            write_operand(x, o, "both its operands", f.row);
            break;
        }
        std::snprintf(role, sizeof role, "its %s", operand_role(op, k));
        write_operand(x, o, role, f.row);
    }
    // The address agreed with the reference's, so the loading instruction did nothing wrong
    // itself. memory_roots leads back to what put the wrong word there.
    if (f.memory) {
        std::fprintf(out,
                     " It loaded mem[0x%x], the right address, but the word there was "
                     "wrong: %04x where the reference had %04x.",
                     hex(f.address), hex(f.loaded), hex(f.wanted));
        write_roots(x, f.memory_roots, f.memory_advice);
    }
    if (f.leftover) {
        // As in the list of causes, a leftover needs a root of its own: the first one in f.roots
        // supplies the address and both values below.
        const Root &r = x.e.roots[next_root(f.roots, -1)];
        if (op == OP_LW) {
            std::fputs(" Its data address ", out);
            write_address(out, r.address);
            std::fputs(" lies outside the loaded words (", out);
            write_loaded(x);
            std::fputs("), so the load delivered the value left over from before:", out);
        } else {
            std::fputs(" Its word has no opcode, so it delivered the value left over from before:",
                       out);
        }
        std::fprintf(out, " %04x here, %04x in the reference.", hex(r.read), hex(r.wanted));
        // The leftover value can often be seen elsewhere in the diagram, and the reader is pointed
        // to it: an ok cell that shows it, or a WB that was empty. A shown_row of 0 means that
        // there is no such row to name.
        if (r.shown_row > 0 && r.shown_in_ok)
            std::fprintf(out, " The pipeline passed on %04x, the value the ok cell of cycle %d shows;",
                         hex(r.read), r.shown_row);
        else if (r.shown_row > 0)
            std::fprintf(out, " The pipeline passed on %04x, left by the empty WB of cycle %d;",
                         hex(r.read), r.shown_row);
        // retired_index counts from 0 and trace rows from 1, so the index of this instruction is
        // also the row number of the one before it. At index 5 the instruction stands in row 6,
        // and the value passed on is the qd of row 5. At index 0 there is no row before, hence the
        // starting value.
        if (f.retired_index > 0)
            std::fprintf(out, " the reference passed on %04x, the qd of trace row %d.", hex(r.wanted),
                         f.retired_index);
        else
            std::fprintf(out, " the reference passed on %04x, the value it starts with.",
                         hex(r.wanted));
        // Advice about reserving words makes sense for a load's address; a word without an opcode
        // has none.
        if (op == OP_LW) write_range_fix(x, f.range_fix);
    }
    // Tests `wrong` and not `hazard`: a stale read that got the right value does not explain a
    // wrong result. Such a fault therefore still gets the sentence that the records do not show
    // why.
    bool explained = f.operands[0].wrong || f.operands[1].wrong || f.memory || f.leftover;
    if (f.wrong && !explained)
        std::fputs(" Its operands and memory words were the reference's; the records do not show "
                   "why its result differs.",
                   out);
}

// The red cells after an entry that it stands for; `why` is said of them
// in the plural, `why_one` of one.
void write_following(std::FILE *out, const Entry &entry, const char *why, const char *why_one) {
    // `more` counts the red cells folded into this entry, beyond its own. At 0 neither branch
    // writes anything.
    if (entry.more == 1)
        std::fprintf(out, " The red cell after this one (cycle %d) %s.", entry.last_row, why_one);
    else if (entry.more > 1)
        std::fprintf(out, " The %d red cells after this one (to cycle %d) %s.", entry.more,
                     entry.last_row, why);
}

// Where a branch or jump went elsewhere than the reference's, and why.
void write_branch(const Context &x, const Entry &entry) {
    std::FILE *out = x.out;
    // No branch was found to blame, so the text just states where the two runs parted: the pc that
    // the pipeline retired and the one the reference ran.
    if (entry.branch_pc < 0) {
        std::fprintf(out, " The pipeline retired %04x%s where the reference ran %04x%s.",
                     hex(entry.next_pc), line_note(x, entry.next_pc).c_str(),
                     hex(entry.expected_next_pc), line_note(x, entry.expected_next_pc).c_str());
        return;
    }
    std::fputs(" Wrong path: ", out);
    write_instruction(x, entry.branch_pc, entry.branch_op);
    std::fprintf(out, ", in EX in cycle %d, went on at %04x%s", entry.branch_row,
                 hex(entry.next_pc), line_note(x, entry.next_pc).c_str());
    // A negative pc means that the reference had no further instruction to run here, just its
    // halt, so there is no address to print.
    if (entry.expected_next_pc < 0)
        std::fputs(" where the reference went on to its halt.", out);
    else
        std::fprintf(out, " where the reference went on at %04x%s.", hex(entry.expected_next_pc),
                     line_note(x, entry.expected_next_pc).c_str());
    const Fault &f = branch_fault_of(x.e, entry);
    // write_fault would stay silent, or use its general sentence, for a branch without findings.
    // The test here gives such a branch a sentence that fits it.
    if (any_wrong(f))
        write_fault(x, f, entry.branch_op);
    else
        std::fputs(" It read its operands as the reference did; the records do not show why.", out);
}

// Serves two callers: write_entry for a red cell, and write_explanation for an early halt, which
// has no red cell. It therefore writes neither the paragraph tag nor the heading, which differ
// between the two.
void write_wrong_path(const Context &x, const Entry &entry) {
    write_branch(x, entry);
    std::fputs(entry.to_halt ? " There the pipeline halted, short of the reference's end."
                             : " From here on the pipeline runs a different program.",
               x.out);
    write_following(x.out, entry, "come from that path and are not explained one by one",
                    "comes from that path");
}

// Explains cells that are red because the reference has nothing left to compare with. The parts
// build on each other: how the reference ended, a halt word stored too late for the pipeline, what
// an empty trace entry is, and last where the paths had parted, if they had.
void write_ended(const Context &x, const Entry &entry) {
    std::FILE *out = x.out;
    const ReferenceRun &reference = x.sim.reference;
    if (reference.halted)
        std::fprintf(out, " The reference run had ended: it halted after %d instructions.",
                     reference.count);
    else
        std::fprintf(out, " The reference run had ended at its limit of %d instructions.",
                     TRACE_CAPACITY);
    // The reference saw the stored halt word and stopped, while the pipeline had the old word in
    // hand already and ran on. halt_address is given both as a word number and in hexadecimal, the
    // latter to match the store's notation.
    if (entry.halt_store_pc >= 0)
        std::fprintf(out,
                     " A store wrote the halt word into word %d after IF had fetched it, and the "
                     "reference halted there: the store at %04x (sw%s) wrote mem[0x%x] in cycle "
                     "%d (its memory row), and the pipeline ran the word it had fetched before. "
                     "IF runs two instructions ahead of EX.",
                     entry.halt_address, hex(entry.halt_store_pc),
                     line_comma(x, entry.halt_store_pc).c_str(), hex(entry.halt_address),
                     entry.halt_store_row);
    std::fputs(" The pipeline still retires instructions, and each is compared with an empty "
               "trace entry (pc 0000, value 0000).",
               out);
    // The paths parted at an earlier red cell that has its own paragraph, so a link is enough
    // here. A known branch, tested next, is told in full instead of by link.
    if (entry.path_row > 0)
        std::fprintf(
            out,
            " The pipeline has run a different program since <a href=\"#cycle-%d\">cycle %d</a>.",
            entry.path_row, entry.path_row);
    if (entry.branch_pc >= 0) {
        write_branch(x, entry);
        std::fputs(" From there on the pipeline ran a different program.", out);
    }
    write_following(out, entry, "are red for the same reason", "is red for the same reason");
}

// The id set here is the target of links from the index, the final state, the stale base text and
// write_ended, so its form must stay "cycle-" and the row. The paragraph is not closed: HTML lets
// the end tag of a p be left out before the next block.
void write_entry(const Context &x, const Entry &entry) {
    std::FILE *out = x.out;
    std::fprintf(out, "<p id=\"cycle-%d\"><b>cycle %d</b>: %04x %s%s.", entry.row, entry.row,
                 hex(entry.pc), opcode_name(entry.op), line_quote(x, entry.pc).c_str());
    // Four kinds share write_fault, which finds out from the fault itself what to tell. The opcode
    // goes along because the roles of the operands, and the wording for a leftover, depend on it.
    switch (entry.kind) {
    case ENTRY_CODE:
    case ENTRY_OPERANDS:
    case ENTRY_MEMORY:
    case ENTRY_LEFTOVER: write_fault(x, fault_of(x.e, entry), entry.op); break;
    case ENTRY_WRONG_PATH: write_wrong_path(x, entry); break;
    case ENTRY_ENDED: write_ended(x, entry); break;
    case ENTRY_UNKNOWN:
        std::fputs(" It read its operands and memory as the reference did; the records do not "
                   "show why its result differs.",
                   out);
        break;
    }
    std::fputs("\n", out);
}

// The total comes from the run's counts, but the links from the entries, which may stand for
// several cells. An entry with 3 more reads "cycle 7 (and 3 after it)" and covers four of the red
// cells.
void write_index(const Context &x, const RunCounts &counts) {
    std::FILE *out = x.out;
    std::fprintf(out, "<p>%d ok cell%s red:", counts.mismatches,
                 counts.mismatches == 1 ? " is" : "s are");
    for (int k = 0; k < x.e.entry_count; ++k) {
        const Entry &entry = x.e.entries[k];
        std::fprintf(out, "%s <a href=\"#cycle-%d\">cycle %d</a>", k > 0 ? "," : "", entry.row,
                     entry.row);
        if (entry.more > 0) std::fprintf(out, " (and %d after it)", entry.more);
    }
    std::fputs(".", out);
    // Said so that a reader of a forwarding run does not look for hazards between neighbouring
    // instructions. With no forwardings there is nothing to claim, and the sentence is left out.
    if (x.sim.forwarding && counts.forwardings > 0)
        std::fprintf(out,
                     " Forwarding supplied every operand read directly behind its write "
                     "(forwardings: %d); what is red has other causes.",
                     counts.forwardings);
    std::fputs("\n", out);
}

// Reached only when no cell is red and the analysis also found that the runs agree. No red cell by
// itself is not enough; that case goes to write_none_red.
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

// No cell is red, yet the pipeline did not run the reference's run: its
// final state differs, a load or store went elsewhere, one run halted and
// the other did not, or it halted short of the reference's end.
void write_none_red(const Context &x, const RunCounts &counts) {
    std::FILE *out = x.out;
    const Simulation &sim = x.sim;
    const FinalStateDifferences &d = x.differences;
    std::fputs("<p>No ok cell is red, but the pipeline does not agree with the reference:", out);
    // Counts the reasons written so far. It decides between a space and a semicolon in front of
    // the next one, and at the end shows whether a reason was found at all.
    int said = 0;
    if (!same_final_state(d)) {
        std::fputs(" its registers or memory end otherwise (<a href=\"#final-state\">final "
                   "state</a>)",
                   out);
        said += 1;
    }
    for (int k = 0; k < d.access_count; ++k) {
        const AccessDifference &a = d.accesses[k];
        // The increment happens after the test, so the first reason gets the space and later ones
        // the semicolon. A new reason added to this function has to keep the count going in the
        // same way.
        std::fputs(said++ > 0 ? "; " : " ", out);
        std::fprintf(out, "the %s at %04x%s, in EX in cycle %d, went to ",
                     a.op == OP_SW ? "store" : "load", hex(a.pc), line_note(x, a.pc).c_str(),
                     a.row);
        write_address(out, a.pipeline);
        if (a.reference < 0) {
            std::fputs(", where the reference's instruction accessed no data word", out);
        } else {
            std::fputs(" where the reference's went to ", out);
            write_address(out, a.reference);
        }
    }
    // The two tests exclude each other, and if both runs halted or both hit their limits neither
    // applies, since the way they ended is then no difference.
    if (!sim.pipeline.halted && sim.reference.halted) {
        std::fprintf(out, "%sit did not halt within its %d cycles, where the reference halted",
                     said++ > 0 ? "; " : " ", CYCLE_LIMIT);
    } else if (sim.pipeline.halted && !sim.reference.halted) {
        std::fprintf(out,
                     "%sit halted, where the reference never did (it stopped at its limit of "
                     "%d instructions)",
                     said++ > 0 ? "; " : " ", TRACE_CAPACITY);
    }
    // With none of the reasons above, a halt short of the reference's end is what remains. The
    // details follow in the paragraph that write_explanation writes for early_halt, hence "below".
    if (said == 0) std::fputs(" it halted short of the reference's end (below)", out);
    std::fputs(".", out);
    if (sim.forwarding && counts.forwardings > 0)
        std::fprintf(out, " Forwarding supplied %d operand%s.", counts.forwardings,
                     counts.forwardings == 1 ? "" : "s");
    std::fputs("\n", out);
}

// The stale read a note stands for, as a root.
const Root &root_of_note(const Explanation &e, const HazardNote &h) {
    // A note holds indexes and no data of its own: cycle_index selects the fault, operand one of
    // its two operands, and hazard_root the root. The reference returned points into the
    // explanation and lives as long as that does.
    return e.roots[e.faults[h.cycle_index].operands[h.operand].hazard_root];
}

// The stale reads no entry tells (`harmless` false), or the harmless ones:
// each read (its instruction, register and writer) once, with all its
// cycles, as a loop meets it again on every pass.
void write_hazard_notes(const Context &x, bool harmless) {
    std::FILE *out = x.out;
    const Explanation &e = x.e;
    // An instruction has two operands, so a cycle can give at most two notes, and both arrays have
    // room for that. hazard_note_count must stay within the same bound.
    bool done[2 * CYCLE_LIMIT] = {};
    int rows[2 * CYCLE_LIMIT];
    bool first = true;
    for (int k = 0; k < e.hazard_note_count; ++k) {
        if (done[k] || e.hazard_notes[k].harmless != harmless) continue;
        const Root &r = root_of_note(e, e.hazard_notes[k]);
        int count = 0;
        // Starts at k, so the first note joins its own group. Notes of the other sort are passed
        // over without being marked, and the second call, for harmless ones, starts again with a
        // fresh array.
        for (int j = k; j < e.hazard_note_count; ++j) {
            const HazardNote &h = e.hazard_notes[j];
            if (done[j] || h.harmless != harmless || !same_hazard(r, root_of_note(e, h))) continue;
            done[j] = true;
            rows[count++] = root_of_note(e, h).row;
        }
        // The paragraph is opened when the first group turns up, not before the loop. If there are
        // no notes of this sort, neither the heading nor the closing full stop after the loop is
        // written.
        if (first)
            std::fputs(harmless ? "<p id=\"harmless\"><b>harmless here</b>: "
                                : "<p id=\"hazards\"><b>hazards no ok cell shows</b>: ",
                       out);
        else
            std::fputs("; ", out);
        first = false;
        if (harmless) {
            std::fprintf(out, "r%d read stale by ", r.reg);
            write_instruction(x, r.pc, r.op);
            std::fputs(" in ", out);
            write_cycles(out, rows, count);
            std::fputs(" happened to hold the right value: the value being written back and the "
                       "reference's",
                       out);
        } else {
            write_hazard(x, r, rows, count);
            // The values are given for a single read only. Over several passes they may differ
            // from one cycle to the next, and one pair would not speak for the group.
            if (count == 1)
                std::fprintf(out, ": it read %04x where the reference had %04x", hex(r.read),
                             hex(r.wanted));
        }
    }
    if (!first) std::fputs(".\n", out);
}

// One load or store outside the loaded words.
void write_access(const Context &x, const RangeAccess &a, int k) {
    std::FILE *out = x.out;
    bool store = a.op == OP_SW;
    std::fprintf(out,
                 "<p id=\"range-%d\"><b>out of range</b>: in the %s run, the %s at %04x (%s%s)",
                 k + 1, a.pipeline ? "pipeline" : "reference", store ? "store" : "load", hex(a.pc),
                 opcode_name(a.op), line_comma(x, a.pc).c_str());
    // Three ways to say when it happened. The reference has no cycles, so its place in the trace
    // is given, counted from 1. The stopping cycle gets a remark because the reader would look in
    // vain for its row in the diagram.
    if (!a.pipeline)
        std::fprintf(out, ", instruction %d of the trace,", a.trace_index + 1);
    else if (a.stopping)
        std::fprintf(out, ", in EX in cycle %d (the stopping cycle, which writes no row),", a.row);
    else
        std::fprintf(out, ", in EX in cycle %d,", a.row);
    std::fputs(" addressed ", out);
    write_address(out, a.address);
    std::fputs(", but ", out);
    write_loaded(x);
    std::fputs(".", out);
    // The texts mention the value because the trace or the memory row shows one even though
    // nothing was written, which could be taken for a store that worked. In the stopping cycle
    // there is no such row to refer to.
    if (store) {
        std::fputs(" The store was skipped", out);
        if (!a.pipeline)
            std::fprintf(out, ", although the trace shows the value it would have written, %04x.",
                         hex(a.value));
        else if (a.stopping)
            std::fprintf(out, "; it would have written %04x.", hex(a.value));
        else
            std::fprintf(out,
                         ", although the diagram's memory row (cycle %d) shows what it would have "
                         "written, %04x.",
                         a.memory_row, hex(a.value));
    } else {
        // A load outside the loaded words does not read memory: it hands on the result of the
        // instruction before. The three endings say where the reader can see that value.
        std::fprintf(out, " The load delivered the previous result, %04x,", hex(a.value));
        if (!a.pipeline)
            std::fputs(" which the trace shows as its qd.", out);
        else if (a.stopping)
            std::fputs(" as the value it loaded.", out);
        else
            std::fprintf(out, " which the diagram's memory row (cycle %d) shows as loaded.",
                         a.memory_row);
    }
    // A stale base means that the program computes another address, so reserving a word would not
    // help; the link leads to the hazard instead.
    if (a.fix == RANGE_STALE_BASE)
        write_stale_base(x, a);
    else
        write_range_fix(x, a.fix);
    std::fputs("\n", out);
}

// The accesses of one instruction in one run, as a loop makes them on every
// pass: one paragraph with their cycles (`members` index
// Explanation::accesses; `k` is the first's).
void write_access_group(const Context &x, const int *members, int count) {
    std::FILE *out = x.out;
    const Explanation &e = x.e;
    // The caller groups by run, pc and opcode, so the first member can speak for all of them in
    // the heading. Address, row and fix may differ between members and are gathered one by one
    // below.
    const RangeAccess &a = e.accesses[members[0]];
    bool store = a.op == OP_SW;
    std::fprintf(out,
                 "<p id=\"range-%d\"><b>out of range</b>: in the %s run, the %s at %04x (%s%s) "
                 "%d times",
                 members[0] + 1, a.pipeline ? "pipeline" : "reference", store ? "store" : "load",
                 hex(a.pc), opcode_name(a.op), line_comma(x, a.pc).c_str(), count);
    // As large as the arrays in write_explanation that hold the members, so a full group fits.
    int rows[TRACE_CAPACITY + CYCLE_LIMIT];
    for (int k = 0; k < count; ++k) {
        const RangeAccess &m = e.accesses[members[k]];
        // Pipeline accesses are numbered by cycle, those of the reference by place in the trace,
        // counted from 1. The members are all of one run, so the two do not mix in one list.
        rows[k] = m.pipeline ? m.row : m.trace_index + 1;
    }
    if (a.pipeline) {
        std::fputs(", in EX in ", out);
        write_cycles(out, rows, count);
    } else {
        std::fputs(", instructions ", out);
        for (int k = 0; k < count; ++k)
            std::fprintf(out, "%s%d", separator(k, count), rows[k]);
        std::fputs(" of the trace", out);
    }
    // The addresses, each once.
    int addresses[TRACE_CAPACITY + CYCLE_LIMIT], distinct = 0;
    for (int k = 0; k < count; ++k) {
        // Keeps addresses in the order in which they first occur. A loop that loads from 20, 21
        // and 20 again gives the two addresses 20 and 21.
        int address = e.accesses[members[k]].address;
        bool seen = false;
        for (int j = 0; j < distinct; ++j)
            seen = seen || addresses[j] == address;
        if (!seen) addresses[distinct++] = address;
    }
    std::fputs(", addressed ", out);
    // Names at most three addresses. With five of them the separator is told a count of 4, so that
    // the three are joined by commas and the "and" is left for " and 2 more addresses".
    for (int k = 0; k < distinct && k < 3; ++k) {
        std::fputs(separator(k, distinct < 3 ? distinct : 4), out);
        write_address(out, addresses[k]);
    }
    if (distinct > 3)
        std::fprintf(out, " and %d more address%s", distinct - 3, distinct == 4 ? "" : "es");
    std::fputs(", but ", out);
    write_loaded(x);
    std::fputs(store ? ". Each store was skipped." : ". Each load delivered the previous result.",
               out);
    // Indexed by the fix, so RangeFix values must stay below 3; another fix needs a larger array.
    // Each kind of advice is then given once, for the first member that has it, and a group with
    // mixed causes gets more than one.
    bool seen_fix[3] = {};
    for (int k = 0; k < count; ++k) {
        const RangeAccess &m = e.accesses[members[k]];
        if (seen_fix[m.fix]) continue;
        seen_fix[m.fix] = true;
        if (m.fix == RANGE_STALE_BASE)
            write_stale_base(x, m);
        else
            write_range_fix(x, m.fix, true);
    }
    std::fputs("\n", out);
}

// Why the pipeline's run left a register or word otherwise than the
// reference's: the instruction behind it.
void write_state_cause(const Context &x, const StateCause &s) {
    std::FILE *out = x.out;
    const Explanation &e = x.e;
    if (s.memory)
        std::fprintf(out, " mem[0x%x] (word %d):", hex(s.address), s.address);
    else
        std::fprintf(out, " r%d:", s.reg);
    const Simulation &sim = x.sim;
    // The pipeline stopped at its limit: the reference wrote on after its
    // last cycle, or the pipeline's last write came in the stopping cycle.
    bool cut_short = !sim.pipeline.halted && sim.reference.halted;
    // No instruction is on record for the difference. The tests go from the most telling event to
    // the least: paths that parted, an early halt, a run cut off at its limit, and last the
    // admission that nothing shows it.
    if (s.pc < 0) {
        // While the runs keep to one path they run the same instructions:
        // neither wrote it before they parted, or before the pipeline ended.
        if (e.path_row > 0)
            std::fprintf(out,
                         " neither run wrote it before they parted ways in <a "
                         "href=\"#cycle-%d\">cycle %d</a>; their writes to it come after that, "
                         "on different paths.",
                         e.path_row, e.path_row);
        else if (e.early_halt.row != 0)
            std::fputs(" the pipeline halted short of the reference's end.", out);
        else if (cut_short)
            std::fprintf(out,
                         " the pipeline stopped at its %d-cycle limit before it retired the "
                         "reference's write to it.",
                         CYCLE_LIMIT);
        else
            std::fputs(" the records do not show why.", out);
        return;
    }
    // For a register, `s` describes the last write that could be compared, and the text says
    // whether that write was wrong already or whether the trouble came after it.
    if (!s.memory) {
        std::fputs(e.path_row > 0 ? " its last write on the reference's path, by "
                                  : " its last write, by ",
                   out);
        write_instruction(x, s.pc, s.op);
        std::fprintf(out, " leaving WB in cycle %d,", s.row);
        // The stopping cycle is tested first, as it has no row to link to. An entry_row above 0
        // leads to the red cell that tells the wrong write; otherwise the write agreed.
        if (s.stopping)
            std::fputs(" the stopping cycle, which has no row and no ok cell", out);
        else if (s.entry_row > 0)
            std::fprintf(out, " was wrong (see <a href=\"#cycle-%d\">cycle %d</a>)", s.entry_row,
                         s.entry_row);
        else
            std::fputs(" agreed", out);
        // A write that agreed leaves the two alike: what differs was written
        // later, in one run or the other.
        if (e.path_row > 0)
            std::fprintf(out, "; the pipeline then left the reference's path in <a "
                              "href=\"#cycle-%d\">cycle %d</a>%s.",
                         e.path_row, e.path_row,
                         s.entry_row == 0 ? ", and the write that differs comes after that" : "");
        else if (e.early_halt.row != 0 && s.entry_row == 0)
            std::fputs("; the pipeline then halted short of the reference's end.", out);
        else if (cut_short && s.entry_row == 0 && !s.stopping)
            std::fprintf(out,
                         "; the reference wrote it again after that, and the pipeline stopped "
                         "at its %d-cycle limit before it retired that write.",
                         CYCLE_LIMIT);
        else if (s.entry_row == 0 && !s.stopping)
            std::fputs("; the records do not show why it differs.", out);
        else
            std::fputs(".", out);
        return;
    }
    std::fprintf(out, " the store at %04x (sw%s), in EX in cycle %d,", hex(s.pc),
                 line_comma(x, s.pc).c_str(), s.row);
    // Tells a store that went to the wrong place from one that wrote the wrong value. A negative
    // address means that the store was skipped, and since the two addresses differ, at most one of
    // them is read as skipped.
    if (s.other_address != s.wanted_address) {
        if (s.other_address < 0)
            std::fprintf(out, " was skipped (its address was out of range) instead of writing "
                              "word %d",
                         s.wanted_address);
        else if (s.wanted_address < 0)
            std::fprintf(out, " wrote word %d, where the reference's store was skipped (out of "
                              "range)",
                         s.other_address);
        else
            std::fprintf(out, " wrote word %d instead of word %d", s.other_address,
                         s.wanted_address);
    } else {
        std::fprintf(out, " wrote %04x where the reference's wrote %04x", hex(s.pipeline),
                     hex(s.reference));
    }
    // The store is known, but neither of its operands could be blamed, so there is no register to
    // name.
    if (s.operand < 0) {
        std::fputs("; the records do not show why.", out);
        return;
    }
    // For a store, operand 0 holds the address and operand 1 the value to be written.
    const char *role = s.operand == 0 ? "base register" : "data register";
    std::fprintf(out, " because its %s r%d was %s: %04x where the reference had %04x", role,
                 s.operand_reg, s.operand_stale ? "read stale" : "wrong", hex(s.operand_read),
                 hex(s.operand_wanted));
    // The writer is named for a stale read alone, where it explains the timing: it had reached WB
    // but not yet written the register.
    if (s.operand_stale && s.operand_writer_pc >= 0)
        std::fprintf(out, " (the instruction at %04x%s, which writes it, was in WB)",
                     hex(s.operand_writer_pc), line_note(x, s.operand_writer_pc).c_str());
    std::fputs(".", out);
}

// "the final state": the registers and memory words the pipeline ended with
// other values in than the reference, though an ok cell compares only a pc
// and a value, and why each went wrong.
void write_final_state(const Context &x) {
    // Called only when the final states differ. With equal states the sentence would stop after
    // "in", as both lists below would be empty.
    std::FILE *out = x.out;
    const FinalStateDifferences &d = x.differences;
    std::fputs("<p id=\"final-state\"><b>final state</b>: the pipeline ended with other values "
               "than the reference in ",
               out);
    for (int k = 0; k < d.register_count; ++k) {
        const RegisterDifference &r = d.registers[k];
        std::fprintf(out, "%sr%d (%04x in the reference, %04x in the pipeline)",
                     separator(k, d.register_count), r.reg, hex(r.reference), hex(r.pipeline));
    }
    // Registers and memory words are two lists with separators of their own. The link between them
    // is needed only if both have something in them.
    if (d.register_count > 0 && d.memory_count > 0) std::fputs(" and in ", out);
    for (int k = 0; k < d.memory_count; ++k) {
        const MemoryDifference &m = d.memory[k];
        std::fprintf(out, "%smem[0x%x] (word %d: %04x in the reference, %04x in the pipeline)",
                     separator(k, d.memory_count), hex(m.address), m.address, hex(m.reference),
                     hex(m.pipeline));
    }
    std::fputs(". The ok column compares only each instruction's pc and value, so a wrong "
               "register or memory word need not show there.",
               out);
    // The causes stay in the same paragraph, each opening with its register or word and a colon,
    // so that a reader can match it to the list above.
    for (int k = 0; k < x.e.state_cause_count; ++k)
        write_state_cause(x, x.e.state_causes[k]);
    std::fputs("\n", out);
}

// Opens a table row and leaves the cell open for the caller to print the value and a line break.
// HTML lets the end tags of cells and rows be left out.
void write_figure_start(std::FILE *out, const char *name) {
    std::fprintf(out, "<tr><th align=left>%s<td>", name);
}

void write_figures(const Context &x, const RunCounts &counts) {
    std::FILE *out = x.out;
    const Simulation &sim = x.sim;
    std::fputs("<h4>Figures</h4>\n<p><table border>\n", out);
    write_figure_start(out, "cycles");
    std::fprintf(out, "%d\n", counts.last_row);
    write_figure_start(out, "instructions retired");
    std::fprintf(out, "%d (the reference ran %d)\n", counts.retired, sim.reference.count);
    write_figure_start(out, "cycles per instruction");
    // A run may end before an instruction retires; the dash avoids a division by zero.
    if (counts.retired == 0)
        std::fputs("-\n", out);
    else
        std::fprintf(out, "%.2f\n", static_cast<double>(counts.last_row) / counts.retired);
    write_figure_start(out, "rows lost to squashes");
    std::fprintf(out, "%d\n", counts.squashed);
    write_figure_start(out, "memory rows");
    std::fprintf(out, "%d\n", counts.memory_rows);
    // Left out of a run without forwarding, where a 0 might be read as a result.
    if (sim.forwarding) {
        write_figure_start(out, "forwardings");
        std::fprintf(out, "%d\n", counts.forwardings);
    }
    write_figure_start(out, "red ok cells");
    std::fprintf(out, "%d\n", counts.mismatches);
    write_figure_start(out, "addresses out of range");
    std::fprintf(out, "%d\n", counts.out_of_range);
    const PipelineRun &run = sim.pipeline;
    // Needs at least one recorded cycle. The last record is the stopping cycle, which the diagram
    // does not show, so its number is told here.
    const CycleRecord &last = run.cycles[run.count - 1];
    write_figure_start(out, "end of the pipeline run");
    // On a halt, the instruction in WB of that last cycle is the halt word itself, and its pc
    // shows where the program ended.
    if (run.halted)
        std::fprintf(out,
                     "the halt word from %04x%s reached WB in cycle %d, the stopping cycle, which "
                     "writes no row\n",
                     hex(last.wb_stage.head.pc), line_note(x, last.wb_stage.head.pc).c_str(),
                     last.number);
    else
        std::fprintf(out,
                     "stopped at the %d-cycle limit without a halt: cycle %d, the stopping "
                     "cycle, writes no row\n",
                     CYCLE_LIMIT, last.number);
    write_figure_start(out, "end of the reference run");
    if (sim.reference.halted)
        std::fprintf(out, "halted after %d instructions\n", sim.reference.count);
    else
        std::fprintf(out, "stopped at its limit of %d instructions\n", TRACE_CAPACITY);
    std::fputs("</table>\n", out);
}

// What the loader made of a file that is not plain machine code.
void write_loading(std::FILE *out, const Simulation &sim) {
    // An empty program is no reason to stop: the text goes on to the skipped fields, which often
    // say why nothing was loaded.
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
    // The line comes straight from the input file. It is escaped for the page and written with
    // fputs, so that a percent sign in it is not taken for a format.
    std::fputs(escape_html(skipped.line_text.c_str()).c_str(), out);
    std::fprintf(out, "</code>; %s\n", ASSEMBLE_FIRST);
}

// The source the line links lead to: every line of the listing, numbered,
// each the target "#line-N".
void write_source(std::FILE *out, const Listing &listing) {
    std::fputs("<h4 id=\"source\">Source</h4>\n<pre>\n", out);
    // n runs from 1 because it is both the number shown and the anchor, and must agree with the
    // line numbers that line_link uses; the vector itself is indexed from 0.
    for (std::size_t n = 1; n <= listing.lines.size(); ++n)
        std::fprintf(out, "<span id=\"line-%zu\">%5zu  %s</span>\n", n, n,
                     escape_html(listing.lines[n - 1]).c_str());
    std::fputs("</pre>\n", out);
}

} // namespace

// Writes the section from top to bottom in the order a reader needs it: the verdict, what was
// loaded, the summary, the red cells, then what no cell shows, and last the figures and the
// source. The listing may be null, which leaves out the source. The closing html tag is written
// here, so nothing may be added to the page after this call.
void write_explanation(std::FILE *out, const char *hex_name, const Simulation &sim,
                       const RunAnalysis &analysis, const Listing *listing) {
    const Explanation &explanation = analysis.explanation;
    const Context x{out, sim, explanation, analysis.differences, listing};
    const RunCounts &counts = analysis.counts;
    std::fputs("<h3 id=\"explanation\">Explanation</h3>\n<p>", out);
    // Verdict and file name are plain text and are escaped at this point, as neither may contain
    // markup of its own.
    std::fputs(escape_html(verdict_of(sim, analysis)).c_str(), out);
    std::fputs("\n<p>", out);
    std::fputs(escape_html(hex_name).c_str(), out);
    std::fputs(sim.forwarding ? ", with forwarding from WB into EX.\n" : ", without forwarding.\n",
               out);
    write_loading(out, sim);
    bool same = same_final_state(analysis.differences);
    // Three openings for three outcomes: no red cell and full agreement, no red cell but a
    // difference elsewhere, or red cells to list. Testing the cells alone would call a run right
    // whose memory ended wrong.
    if (counts.mismatches == 0 && analysis.agrees)
        write_all_agree(out, counts, sim.forwarding);
    else if (counts.mismatches == 0)
        write_none_red(x, counts);
    else
        write_index(x, counts);
    for (int k = 0; k < explanation.entry_count; ++k)
        write_entry(x, explanation.entries[k]);
    // A row of 0 means that there was no early halt. Otherwise the paragraph stands without a
    // "cycle-" anchor, because the stopping cycle has no cell that could link to it.
    if (explanation.early_halt.row != 0) {
        std::fprintf(out,
                     "<p>The halt word reached WB in cycle %d (the stopping cycle, which writes "
                     "no row) after the pipeline had retired %d of the %d instructions the "
                     "reference ran.",
                     explanation.early_halt.row, counts.retired, sim.reference.count);
        write_wrong_path(x, explanation.early_halt);
        std::fputs("\n", out);
    }
    write_hazard_notes(x, false);
    write_hazard_notes(x, true);
    // One paragraph for the accesses of one instruction in one run.
    bool grouped[TRACE_CAPACITY + CYCLE_LIMIT] = {};
    // Holds the indexes of one group at a time and is filled again for each. Indexes are kept
    // instead of accesses, as write_access_group needs the first one for its anchor.
    int members[TRACE_CAPACITY + CYCLE_LIMIT];
    for (int k = 0; k < explanation.access_count; ++k) {
        const RangeAccess &a = explanation.accesses[k];
        // An access with a red row has been told by the paragraph of that cell, and one that is
        // marked by an earlier group.
        if (a.red_row != 0 || grouped[k]) continue;
        int count = 0;
        // Starts at k, which matches itself, so count is at least 1 when the loop ends. Grouping
        // looks through the whole list, so the accesses of one instruction need not stand next to
        // each other.
        for (int j = k; j < explanation.access_count; ++j) {
            const RangeAccess &b = explanation.accesses[j];
            if (b.red_row != 0 || b.pipeline != a.pipeline || b.pc != a.pc || b.op != a.op)
                continue;
            grouped[j] = true;
            members[count++] = j;
        }
        // A single access gets the detailed text with its value and memory row, which a group
        // leaves out because they differ from pass to pass.
        if (count == 1)
            write_access(x, a, k);
        else
            write_access_group(x, members, count);
    }
    if (!same) write_final_state(x);
    if (explanation.advice_needs_listing)
        std::fputs("<p>Where an instruction between would mend a hazard is advised only with "
                   "the source: --listing FILE gives that advice, checked with a nop typed in.\n",
                   out);
    write_figures(x, counts);
    // The links to "#line-N" are written only with a listing, and this gives them their targets in
    // the same page.
    if (listing != nullptr) write_source(out, *listing);
    std::fputs("</html>\n", out);
}
