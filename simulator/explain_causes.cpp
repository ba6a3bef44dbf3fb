// The explanation as one record a cause, in the explanation's order: what
// the summary's `causes` lists for scripts.
#include "simulator/explain.h"

namespace {

// Pairs a plain callback with the caller's context, so that the functions below can emit a record
// as sink(c). The record handed over is a local of the emitting function, so a callback that keeps
// it past the call has to copy it.
struct Sink {
    void (*take)(const Cause &, void *);
    void *context;
    void operator()(const Cause &c) const { take(c, context); }
};

// Zeroes the record, then sets reg and writer_pc to -1, because 0 is a valid register number and a
// valid pc. Callers overwrite just what they know.
Cause cause_of(CauseKind kind, int cycle, int pc) {
    Cause c{};
    c.kind = kind;
    c.cycle = cycle;
    c.pc = pc;
    c.reg = -1;
    c.writer_pc = -1;
    return c;
}

// The causes of one instruction's fault, for the red cell in row `cycle`
// (0: none).
void fault_causes(const Explanation &e, const Fault &f, int cycle, int pc, const Sink &sink) {
    int before = 0; // causes that account for a wrong result (not a harmless hazard)
    // When another word was executed, that is the whole story of the fault: the return skips the
    // operand, memory and leftover causes.
    if (f.code) {
        Cause c = cause_of(CAUSE_INSTRUCTION_CHANGED, cycle, pc);
        c.has_address = true;
        c.address = pc;
        int first = next_root(f.code_roots, -1);
        // The writer is named just when the first root is a store that came after the fetch. For
        // another kind, or an empty root set, writer_pc stays -1.
        if (first >= 0 && e.roots[first].kind == ROOT_EARLY_FETCH) c.writer_pc = e.roots[first].pc;
        c.advice = f.code_advice;
        sink(c);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const OperandFault &o = f.operands[k];
        if (!o.used) continue;
        if (k == 1 && f.one_read) continue; // told with the first
        if (o.hazard) {
            Cause c = cause_of(o.harmless ? CAUSE_HARMLESS : CAUSE_HAZARD, cycle, pc);
            c.reg = o.reg;
            c.read_cycle = f.row;
            c.writer_pc = o.writer_pc;
            c.advice = o.hazard_advice;
            sink(c);
            before += o.wrong;
        }
        // Not an else: a stale read whose pending value was wrong too gives two records, the
        // hazard first and then the wrong value.
        if (o.wrong && o.value_wrong) {
            Cause c = cause_of(CAUSE_WRONG_VALUE, cycle, pc);
            c.reg = o.reg;
            c.read_cycle = f.row;
            // The test groups as (hazard or forwarded): in both cases the writer was the
            // instruction in WB. Otherwise the register file supplied the value, and its last
            // writer is named.
            c.writer_pc = o.hazard || o.forwarded ? o.writer_pc : o.last_writer_pc;
            c.advice = o.value_advice;
            sink(c);
            ++before;
        }
    }
    if (f.memory) {
        Cause c = cause_of(CAUSE_WRONG_VALUE, cycle, pc);
        c.has_address = true;
        c.address = f.address;
        c.writer_pc = f.memory_writer_pc;
        c.advice = f.memory_advice;
        sink(c);
        ++before;
    }
    if (f.leftover) {
        // The id is used as an index without a test, so a fault with leftover set must carry at
        // least one root.
        const Root &r = e.roots[next_root(f.roots, -1)];
        Cause c = cause_of(r.kind == ROOT_LEFTOVER_LOAD ? CAUSE_OUT_OF_RANGE : CAUSE_NO_OPCODE,
                           cycle, pc);
        c.read_cycle = f.row;
        if (r.kind == ROOT_LEFTOVER_LOAD) {
            c.has_address = true;
            c.address = r.address;
        }
        sink(c);
        ++before;
    }
    if (before == 0 && f.wrong) sink(cause_of(CAUSE_UNKNOWN, cycle, pc));
}

void entry_causes(const Explanation &e, const Entry &entry, const Sink &sink) {
    // An entry with a negative retired_index stands for no retired instruction, so its records
    // carry cycle 0, no red cell.
    int cycle = entry.retired_index >= 0 ? entry.row : 0;
    switch (entry.kind) {
    case ENTRY_CODE:
    case ENTRY_OPERANDS:
    case ENTRY_MEMORY:
    case ENTRY_LEFTOVER: fault_causes(e, fault_of(e, entry), cycle, entry.pc, sink); break;
    case ENTRY_UNKNOWN: sink(cause_of(CAUSE_UNKNOWN, cycle, entry.pc)); break;
    case ENTRY_WRONG_PATH: {
        // The branch is blamed if one was found, else the entry's own pc. The causes of the
        // branch's own fault follow under the same cycle.
        Cause c = cause_of(CAUSE_WRONG_PATH, cycle, entry.branch_pc >= 0 ? entry.branch_pc : entry.pc);
        c.summarised = entry.more;
        sink(c);
        if (entry.branch_pc >= 0) fault_causes(e, branch_fault_of(e, entry), cycle, entry.branch_pc, sink);
        break;
    }
    case ENTRY_ENDED: {
        if (entry.halt_store_pc >= 0) {
            Cause c = cause_of(CAUSE_INSTRUCTION_CHANGED, cycle, entry.pc);
            c.has_address = true;
            c.address = entry.halt_address;
            c.writer_pc = entry.halt_store_pc;
            sink(c);
        }
        Cause c = cause_of(CAUSE_REFERENCE_ENDED, cycle, entry.pc);
        c.summarised = entry.more;
        sink(c);
        if (entry.branch_pc >= 0) fault_causes(e, branch_fault_of(e, entry), cycle, entry.branch_pc, sink);
        break;
    }
    }
}

// A differing register or word: the instruction behind it and the register
// that sent it wrong.
Cause state_cause(const StateCause &s) {
    Cause c = cause_of(CAUSE_STATE_DIFFERS, 0, s.pc);
    if (!s.memory) {
        c.reg = s.reg;
        c.writer_pc = s.pc;
        return c;
    }
    c.has_address = true;
    c.address = s.address;
    // Without a blamed store or a blamed operand the record says no more than the address and
    // s.pc; reg and writer_pc stay -1.
    if (s.pc < 0 || s.operand < 0) return c;
    c.reg = s.operand_reg;
    c.read_cycle = s.row;
    c.writer_pc = s.operand_writer_pc;
    return c;
}

} // namespace

// There is no default label, so a compiler that warns about unhandled enumerators points at a kind
// added without a name.
const char *cause_kind_name(CauseKind kind) {
    switch (kind) {
    case CAUSE_HAZARD: return "hazard";
    case CAUSE_WRONG_VALUE: return "wrong-value";
    case CAUSE_WRONG_PATH: return "wrong-path";
    case CAUSE_REFERENCE_ENDED: return "reference-ended";
    case CAUSE_OUT_OF_RANGE: return "out-of-range";
    case CAUSE_INSTRUCTION_CHANGED: return "instruction-changed";
    case CAUSE_STATE_DIFFERS: return "state-differs";
    case CAUSE_NO_OPCODE: return "no-opcode";
    case CAUSE_HARMLESS: return "harmless";
    case CAUSE_UNKNOWN: break;
    }
    return "unknown";
}

// Calls take before returning, for entries, the early halt, accesses, state causes and hazard
// notes in that order. Accesses and notes that an entry has told already are skipped, so that a
// script does not get them twice.
void for_each_cause(const Simulation &sim, const Explanation &e,
                    void (*take)(const Cause &, void *), void *context) {
    (void)sim; // a cause names pcs; a reader with the source maps them to lines
    const Sink sink{take, context};
    for (int k = 0; k < e.entry_count; ++k)
        entry_causes(e, e.entries[k], sink);
    if (e.early_halt.row != 0) entry_causes(e, e.early_halt, sink);
    for (int k = 0; k < e.access_count; ++k) {
        const RangeAccess &a = e.accesses[k];
        if (a.red_row != 0) continue; // its red cell's entry gave it
        Cause c = cause_of(CAUSE_OUT_OF_RANGE, 0, a.pc);
        c.read_cycle = a.pipeline ? a.row : 0;
        c.has_address = true;
        c.address = a.address;
        sink(c);
    }
    for (int k = 0; k < e.state_cause_count; ++k)
        sink(state_cause(e.state_causes[k]));
    for (int k = 0; k < e.hazard_note_count; ++k) {
        const HazardNote &h = e.hazard_notes[k];
        if (h.told) continue; // its entry gave it
        const Fault &f = e.faults[h.cycle_index];
        const OperandFault &o = f.operands[h.operand];
        const Root &r = e.roots[o.hazard_root];
        Cause c = cause_of(h.harmless ? CAUSE_HARMLESS : CAUSE_HAZARD, 0, r.pc);
        c.reg = o.reg;
        c.read_cycle = f.row;
        c.writer_pc = o.writer_pc;
        sink(c);
    }
}
