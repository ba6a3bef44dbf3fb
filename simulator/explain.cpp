#include "simulator/explain.h"

#include "simulator/ex_reads.h"
#include "simulator/machine.h"
#include "simulator/nop_advice.h"

#include <bitset>
#include <cstring>
#include <memory>

namespace {

bool has_opcode(int op) { return op >= 0 && op < OPCODE_COUNT; }

// The pipeline run again with one change, for the advice: which of the
// retired instructions (by trace index) then agree with the reference.
struct Rerun {
    bool done;
    std::bitset<TRACE_CAPACITY + 1> agrees;
    // It halted right after the reference's last instruction, which a cell
    // past the reference's end or an early halt needs.
    bool ends_as_reference;
};

// The last instruction that wrote a place, in the pipeline (aligned part).
struct Writer {
    int pc, op;
    int row;         // the row of its ok cell (registers) or of its cycle in EX (stores)
    int cycle_index; // of that cycle; -1: none
};

// The two machines as the records say they stood, the root causes behind
// every register and memory word the pipeline holds wrong, and what went
// wrong with each instruction in EX (by the index of its EX cycle).
struct Tracker {
    const Simulation *sim;
    const FinalStateDifferences *differences;
    Explanation *explanation;
    Word reference_registers[REGISTER_COUNT], pipeline_registers[REGISTER_COUNT];
    RootSet register_roots[REGISTER_COUNT];
    Writer register_writer[REGISTER_COUNT];
    Word reference_memory[MEMORY_SIZE], pipeline_memory[MEMORY_SIZE];
    RootSet memory_roots[MEMORY_SIZE];
    // The last aligned store to each word in each run, by its EX cycle's index.
    int pipeline_store[MEMORY_SIZE], reference_store[MEMORY_SIZE];
    // The reference's last store to each word, as a root cause in waiting.
    Root last_store[MEMORY_SIZE];
    int first_past_end_pc; // the first instruction retired past the reference's end, aligned; -1
    // The advice checked by the model: the source with a nop after the word
    // at each address (with a listing), the forwarding build.
    const Listing *listing;
    NopRun with_nop[MEMORY_SIZE];
    Rerun forwarded;
    Machine machine;
    PipelineRun scratch;
};

int new_root(Tracker &t, const Root &root) {
    Explanation &e = *t.explanation;
    if (e.root_count == ROOT_CAPACITY) return -1;
    e.roots[e.root_count] = root;
    return e.root_count++;
}

Root root_at(RootKind kind, const CycleRecord &c, int n) {
    Root root{};
    root.kind = kind;
    root.row = c.number;
    root.cycle_index = n;
    root.pc = c.ex_stage.head.pc;
    root.op = field_op(c.ex_stage.head.word);
    return root;
}

void add_new_root(Tracker &t, RootSet &set, const Root &root) {
    int id = new_root(t, root);
    if (id >= 0) add_root(set, id);
}

// An operand read in EX, against the register the reference read.
OperandFault check_operand(Tracker &t, const CycleRecord &c, int n, int operand) {
    const Operands &o = c.operands;
    OperandFault f{};
    f.hazard_root = -1;
    f.last_writer_pc = -1;
    f.writer_pc = -1;
    f.used = operand_role(field_op(c.ex_stage.head.word), operand) != nullptr;
    if (!f.used) return f;
    f.reg = operand == 0 ? o.rs1 : o.rs2;
    f.read = operand == 0 ? o.a : o.b;
    f.wanted = f.reg == 0 ? 0 : t.reference_registers[f.reg];
    f.wrong = f.read != f.wanted;
    // WB writes after EX reads: a register the instruction in WB writes this
    // cycle is read as it stood before, whatever the values. Forwarding takes
    // the value from WB instead.
    const WbRecord &w = c.wb_stage;
    bool writing = read_meets_write(c, f.reg);
    f.forwarded = operand == 0 ? o.forwarded_a : o.forwarded_b;
    f.hazard = writing && !f.forwarded;
    if (writing) {
        f.writer_pc = w.head.pc;
        f.writer_op = field_op(w.head.word);
        f.written = w.value;
    }
    f.harmless = f.hazard && stale_read_harmless(f.read, f.written, f.wanted);
    // What the register supplies once written: for a hazard or a
    // forwarding, what WB writes; the tracker has written it already.
    Word supplied = writing ? w.value : f.read;
    f.value_wrong = supplied != f.wanted && f.reg != 0;
    if (f.value_wrong) {
        f.roots = t.register_roots[f.reg];
        if (!writing) f.last_writer_pc = t.register_writer[f.reg].pc;
    }
    if (f.hazard) {
        Root root = root_at(ROOT_STALE_READ, c, n);
        root.reg = f.reg;
        root.operand = operand;
        root.producer_pc = w.head.pc;
        root.producer_op = field_op(w.head.word);
        root.read = f.read;
        root.wanted = f.wanted;
        root.written = w.value;
        f.hazard_root = new_root(t, root);
    }
    return f;
}

// What would make the data address `address` valid: a word reserved in
// memory past the loaded words, or nothing, outside memory or where a stale
// base made the address.
RangeFix range_fix_of(int address, bool stale_base) {
    if (stale_base) return RANGE_STALE_BASE;
    if (address < 0 || address >= MEMORY_SIZE) return RANGE_OUTSIDE_MEMORY;
    return RANGE_RESERVE;
}

// A value the model passes on where it computes none: the two models leave
// different values behind.
void add_leftover(Tracker &t, Fault &f, RootKind kind, const CycleRecord &c, int n, Word wanted) {
    Root root = root_at(kind, c, n);
    root.read = c.ex_stage.result;
    root.wanted = wanted;
    root.address = c.ex_stage.address;
    // EX passes on the value the pipeline held from the cycle before: what
    // the ok column compared there, or after an empty WB what WB wrote.
    if (n > 0) {
        const CycleRecord &before = t.sim->pipeline.cycles[n - 1];
        root.shown_row = before.number;
        root.shown_in_ok = before.retired.valid;
    }
    f.leftover = true;
    add_new_root(t, f.roots, root);
}

bool result_differs(const CycleRecord &c, const TraceEntry &expected) {
    const ExRecord &x = c.ex_stage;
    if (field_op(x.head.word) == OP_SW && x.address != expected.address) return true;
    return x.result != expected.value;
}

// Whether the word the pipeline fetched at its pc is the one the reference
// ran there. IF fetches two instructions ahead of EX, so a store to either
// of the two words behind it comes after the pipeline fetched them.
bool check_code(Tracker &t, const CycleRecord &c, int n, Fault &f) {
    int pc = c.ex_stage.head.pc;
    if (pc < 0 || pc >= MEMORY_SIZE || c.ex_stage.head.word == t.reference_memory[pc]) return false;
    f.code = true;
    f.wrong = true;
    f.word = c.ex_stage.head.word;
    f.reference_word = t.reference_memory[pc];
    if (t.pipeline_memory[pc] != t.reference_memory[pc]) {
        f.code_roots = t.memory_roots[pc]; // a store wrote the wrong word, or elsewhere
    } else {
        add_new_root(t, f.code_roots, t.last_store[pc]);
    }
    add_roots(f.roots, f.code_roots);
    if (roots_total(f.roots) == 0) add_new_root(t, f.roots, root_at(ROOT_UNKNOWN, c, n));
    return true;
}

// The instruction in EX in cycle `c` (index `n`), which the reference ran
// as `expected`, trace entry `index`.
Fault check_instruction(Tracker &t, const CycleRecord &c, int n, int index,
                        const TraceEntry &expected) {
    Fault f{};
    f.row = c.number;
    f.cycle_index = n;
    f.retired_index = index;
    f.compared = true;
    f.memory_writer_pc = -1;
    f.out_of_range = c.out_of_range;
    if (check_code(t, c, n, f)) return f;
    int op = field_op(c.ex_stage.head.word);
    bool operands_right = true;
    f.one_read = one_read_for_both(op, c.operands.rs1, c.operands.rs2);
    for (int k = 0; k < 2; ++k) {
        f.operands[k] = k == 1 && f.one_read ? f.operands[0] : check_operand(t, c, n, k);
        const OperandFault &o = f.operands[k];
        if (!o.wrong) continue;
        operands_right = false;
        if (o.hazard_root >= 0) add_root(f.roots, o.hazard_root);
        if (o.value_wrong) add_roots(f.roots, o.roots);
    }
    if (f.out_of_range) {
        const OperandFault &base = f.operands[0];
        f.range_fix = range_fix_of(c.ex_stage.address, base.hazard && !base.harmless);
    }
    f.wrong = result_differs(c, expected);
    if (operands_right && f.wrong) {
        if (op == OP_LW && c.out_of_range) {
            add_leftover(t, f, ROOT_LEFTOVER_LOAD, c, n, expected.value);
        } else if (op == OP_LW) {
            f.memory = true;
            f.address = c.ex_stage.address;
            f.loaded = c.ex_stage.result;
            f.wanted = expected.value;
            f.memory_roots = t.memory_roots[f.address];
            int store = t.pipeline_store[f.address];
            if (store >= 0) f.memory_writer_pc = t.sim->pipeline.cycles[store].ex_stage.head.pc;
            add_roots(f.roots, f.memory_roots);
        } else if (!has_opcode(op)) {
            add_leftover(t, f, ROOT_LEFTOVER_WORD, c, n, expected.value);
        }
    }
    if (f.wrong && roots_total(f.roots) == 0)
        add_new_root(t, f.roots, root_at(ROOT_UNKNOWN, c, n));
    return f;
}

// After a write: the place holds what the reference's does, or goes wrong
// with the causes of the instruction that wrote it.
void settle(RootSet &roots, Word pipeline, Word reference, const RootSet &causes) {
    roots = pipeline == reference ? RootSet{} : causes;
}

void store(Tracker &t, const CycleRecord &c, int n, const TraceEntry &expected,
           bool reference_reached, const Fault &f) {
    if (reference_reached) {
        t.reference_memory[expected.address] = expected.value;
        t.reference_store[expected.address] = n;
        Root &root = t.last_store[expected.address];
        root = root_at(ROOT_EARLY_FETCH, c, n);
        root.address = expected.address;
    }
    if (!c.out_of_range) {
        t.pipeline_memory[c.ex_stage.address] = c.ex_stage.result;
        t.pipeline_store[c.ex_stage.address] = n;
    }
    const int addresses[2] = {reference_reached ? expected.address : -1,
                              c.out_of_range ? -1 : c.ex_stage.address};
    for (int a : addresses) {
        if (a < 0) continue;
        settle(t.memory_roots[a], t.pipeline_memory[a], t.reference_memory[a], f.roots);
    }
}

void write_back(Tracker &t, const CycleRecord &c, int n, const TraceEntry &expected,
                const Fault &f) {
    const WbRecord &w = c.wb_stage;
    if (w.head.rd > 0) {
        t.pipeline_registers[w.head.rd] = w.value;
        t.register_writer[w.head.rd] = Writer{w.head.pc, field_op(w.head.word), c.number, n};
    }
    if (writes_ra(expected.op) && expected.rd > 0)
        t.reference_registers[expected.rd] = expected.value;
    for (int r : {w.head.rd, writes_ra(expected.op) ? expected.rd : 0}) {
        if (r <= 0) continue;
        settle(t.register_roots[r], t.pipeline_registers[r], t.reference_registers[r], f.roots);
    }
}

Entry &new_entry(Explanation &e, EntryKind kind, const CycleRecord &c, int retired_index) {
    Entry &entry = e.entries[e.entry_count++];
    entry = Entry{};
    entry.kind = kind;
    entry.row = c.number;
    entry.retired_index = retired_index;
    entry.pc = c.wb_stage.head.pc;
    entry.op = field_op(c.wb_stage.head.word);
    entry.last_row = c.number;
    entry.halt_store_pc = -1;
    entry.fault = entry.branch_fault = -1;
    return entry;
}

void count_in(Entry &entry, const CycleRecord &c) {
    entry.more += 1;
    entry.last_row = c.number;
}

bool any_operand_wrong(const Fault &f) { return f.operands[0].wrong || f.operands[1].wrong; }
bool any_hazard(const Fault &f) { return f.operands[0].hazard || f.operands[1].hazard; }

EntryKind kind_of(const Fault &f) {
    if (f.code) return ENTRY_CODE;
    if (any_operand_wrong(f)) return ENTRY_OPERANDS;
    if (f.memory) return ENTRY_MEMORY;
    if (f.leftover) return ENTRY_LEFTOVER;
    return any_hazard(f) ? ENTRY_OPERANDS : ENTRY_UNKNOWN;
}

// The instruction retired last, where a wrong path begins.
struct Previous {
    int index;       // of its cycle record; -1: none yet
    int entry_index; // of its entry when its cell was red, else -1
};

bool is_control(const CycleRecord &c) {
    int op = field_op(c.wb_stage.head.word);
    return op == OP_BNE || op == OP_JALR;
}

// The branch or jump retired as `previous`, which went on at the pc of the
// instruction leaving WB in `c`; `expected_pc` is where the reference went
// on, -1 for its halt.
void name_branch(const Tracker &t, Entry &entry, const Previous &previous, const CycleRecord &c,
                 int expected_pc) {
    entry.branch_pc = -1;
    if (previous.index > 0) {
        const CycleRecord &branch = t.sim->pipeline.cycles[previous.index];
        entry.branch_pc = branch.wb_stage.head.pc;
        entry.branch_op = field_op(branch.wb_stage.head.word);
        entry.branch_row = t.sim->pipeline.cycles[previous.index - 1].number;
        entry.branch_fault = previous.index - 1;
    }
    entry.next_pc = c.wb_stage.head.pc;
    entry.expected_next_pc = expected_pc;
}

// A red cell of the branch itself (a bne whose outcome differs) becomes the
// wrong-path entry; otherwise the cell `c` of the first instruction off the
// path is. Returns the entry's index.
int begin_wrong_path(Tracker &t, const Previous &previous, const CycleRecord &c, int index,
                     int expected_pc) {
    Explanation &e = *t.explanation;
    bool own_cell = previous.entry_index >= 0;
    Entry &entry =
        own_cell ? e.entries[previous.entry_index] : new_entry(e, ENTRY_WRONG_PATH, c, index);
    entry.kind = ENTRY_WRONG_PATH;
    if (own_cell) count_in(entry, c);
    name_branch(t, entry, previous, c, expected_pc);
    return static_cast<int>(&entry - e.entries);
}

// The reference has halted but the pipeline retires on. Right behind a
// branch or jump that is its wrong path beginning: the branch's own red
// cell says so, or else the first entry past the end does.
int begin_end(Tracker &t, bool aligned, const Previous &previous, const CycleRecord &c,
              int index) {
    Explanation &e = *t.explanation;
    const Simulation &sim = *t.sim;
    bool wrong_path = aligned && sim.reference.halted && previous.index > 0 &&
                      is_control(sim.pipeline.cycles[previous.index]);
    if (wrong_path && previous.entry_index >= 0) {
        Entry &branch = e.entries[previous.entry_index];
        branch.kind = ENTRY_WRONG_PATH;
        name_branch(t, branch, previous, c, -1);
        wrong_path = false;
    }
    int entry_index = e.entry_count;
    Entry &entry = new_entry(e, ENTRY_ENDED, c, index);
    if (wrong_path)
        name_branch(t, entry, previous, c, -1);
    else
        entry.branch_pc = -1;
    return entry_index;
}

// The pipeline halted on the reference's path but short of its end: the
// branch or jump retired last went to the halt word. Its own red cell says
// so; a white one (a jalr) gets a paragraph of its own.
void end_early(Tracker &t, const Previous &previous, int expected_pc) {
    Explanation &e = *t.explanation;
    const PipelineRun &run = t.sim->pipeline;
    if (previous.index <= 0 || !is_control(run.cycles[previous.index])) return;
    const CycleRecord &halt = run.cycles[run.count - 1];
    bool own_cell = previous.entry_index >= 0;
    Entry &entry = own_cell ? e.entries[previous.entry_index] : e.early_halt;
    if (!own_cell) {
        entry.fault = entry.branch_fault = -1;
        entry.row = halt.number;
        entry.last_row = halt.number;
        entry.retired_index = -1;
        entry.halt_store_pc = -1;
    }
    entry.kind = ENTRY_WRONG_PATH;
    entry.to_halt = true;
    name_branch(t, entry, previous, halt, expected_pc);
}

// An instruction retiring while the pipeline still runs the reference's:
// its registers settle and a red cell gets its entry. Returns the entry's
// index, or -1.
int retire_aligned(Tracker &t, const CycleRecord &c, int n, int index,
                   const TraceEntry &expected) {
    const Fault &f = t.explanation->faults[n - 1];
    write_back(t, c, n, expected, f);
    if (c.retired.matches) return -1;
    Explanation &e = *t.explanation;
    new_entry(e, kind_of(f), c, index).fault = n - 1;
    return e.entry_count - 1;
}

void start(Tracker &t, const Simulation &sim, Explanation &explanation) {
    std::memset(&explanation, 0, sizeof explanation);
    explanation.early_halt.fault = explanation.early_halt.branch_fault = -1;
    t.sim = &sim;
    t.explanation = &explanation;
    std::memcpy(t.reference_registers, sim.loaded.registers, sizeof t.reference_registers);
    std::memcpy(t.pipeline_registers, sim.loaded.registers, sizeof t.pipeline_registers);
    t.reference_registers[0] = t.pipeline_registers[0] = 0;
    for (Writer &w : t.register_writer)
        w = Writer{-1, 0, 0, -1};
    std::memcpy(t.reference_memory, sim.loaded.memory, sizeof t.reference_memory);
    std::memcpy(t.pipeline_memory, sim.loaded.memory, sizeof t.pipeline_memory);
    for (int a = 0; a < MEMORY_SIZE; ++a)
        t.pipeline_store[a] = t.reference_store[a] = -1;
    t.first_past_end_pc = -1;
}

// ---- The store that wrote the halt word (the reference halted there) ----

void find_halt_store(Tracker &t) {
    Explanation &e = *t.explanation;
    const Simulation &sim = *t.sim;
    int pc = t.first_past_end_pc;
    if (!sim.reference.halted || pc < 0 || pc >= MEMORY_SIZE) return;
    if (sim.loaded.memory[pc] == HALT_WORD || sim.after_reference.memory[pc] != HALT_WORD) return;
    int store = t.reference_store[pc];
    if (store < 0) return;
    for (int k = 0; k < e.entry_count; ++k) {
        Entry &entry = e.entries[k];
        if (entry.kind != ENTRY_ENDED || entry.path_row != 0 || entry.branch_pc >= 0) continue;
        const CycleRecord &c = sim.pipeline.cycles[store];
        entry.halt_store_pc = c.ex_stage.head.pc;
        entry.halt_store_row = memory_row_of(c);
        entry.halt_address = pc;
    }
}

// ---- Every access outside the loaded words, in both runs ----

void list_accesses(Tracker &t) {
    Explanation &e = *t.explanation;
    const Simulation &sim = *t.sim;
    for (int n = 0; n < sim.reference.count; ++n) {
        if (!sim.reference.out_of_range[n]) continue;
        const TraceEntry &x = sim.reference.trace[n];
        RangeAccess a{};
        a.trace_index = n;
        a.pc = x.pc;
        a.op = x.op;
        a.address = x.address;
        a.value = x.value;
        a.fix = range_fix_of(x.address, false);
        e.accesses[e.access_count++] = a;
    }
    const PipelineRun &run = sim.pipeline;
    for (int n = 0; n < run.count; ++n) {
        const CycleRecord &c = run.cycles[n];
        if (!c.out_of_range) continue;
        const ExRecord &ex = c.ex_stage;
        RangeAccess a{};
        a.pipeline = true;
        a.row = c.number;
        a.memory_row = memory_row_of(c);
        a.trace_index = -1;
        a.pc = ex.head.pc;
        a.op = field_op(ex.head.word);
        a.address = ex.address;
        a.value = ex.result;
        a.stopping = n == run.count - 1;
        const Fault &f = e.faults[n];
        const OperandFault &base = f.operands[0];
        bool stale = f.compared && base.hazard && !base.harmless;
        a.fix = range_fix_of(ex.address, stale);
        if (stale) {
            a.stale_reg = base.reg;
            a.stale_row = f.row;
            for (int k = 0; k < e.entry_count; ++k)
                if (e.entries[k].fault == n) a.stale_link = e.entries[k].row;
        }
        // A load whose own red cell's entry is this very access says it there.
        for (int k = 0; k < e.entry_count; ++k) {
            const Entry &entry = e.entries[k];
            if (entry.kind == ENTRY_LEFTOVER && fault_of(e, entry).out_of_range &&
                entry.fault == n)
                a.red_row = entry.row;
        }
        e.accesses[e.access_count++] = a;
    }
}

// ---- The final state ----

// The red cell's entry that stands for the ok cell in row `row`, or 0.
int entry_row_for(const Explanation &e, int row) {
    for (int k = 0; k < e.entry_count; ++k) {
        const Entry &entry = e.entries[k];
        if (entry.row <= row && row <= entry.last_row) return entry.row;
    }
    return 0;
}

void explain_state(Tracker &t) {
    Explanation &e = *t.explanation;
    const Simulation &sim = *t.sim;
    const FinalStateDifferences &d = *t.differences;
    for (int k = 0; k < d.register_count; ++k) {
        const RegisterDifference &r = d.registers[k];
        StateCause s{};
        s.reg = r.reg;
        s.reference = r.reference;
        s.pipeline = r.pipeline;
        s.other_address = s.wanted_address = -1;
        s.operand = -1;
        const Writer &w = t.register_writer[r.reg];
        s.pc = w.pc;
        s.op = w.op;
        s.row = w.row;
        s.cycle_index = w.cycle_index;
        s.stopping = w.cycle_index >= 0 && w.cycle_index == sim.pipeline.count - 1;
        s.entry_row = w.pc >= 0 ? entry_row_for(e, w.row) : 0;
        e.state_causes[e.state_cause_count++] = s;
    }
    for (int k = 0; k < d.memory_count; ++k) {
        const MemoryDifference &m = d.memory[k];
        StateCause s{};
        s.memory = true;
        s.reg = -1;
        s.address = m.address;
        s.reference = m.reference;
        s.pipeline = m.pipeline;
        s.pc = -1;
        s.other_address = s.wanted_address = -1;
        s.operand = -1;
        // The later of the two runs' last stores to the word decides it.
        int n = t.pipeline_store[m.address];
        if (t.reference_store[m.address] > n) n = t.reference_store[m.address];
        if (n >= 0) {
            const CycleRecord &c = sim.pipeline.cycles[n];
            const Fault &f = t.explanation->faults[n];
            s.pc = c.ex_stage.head.pc;
            s.op = field_op(c.ex_stage.head.word);
            s.row = c.number;
            s.cycle_index = n;
            s.stopping = n == sim.pipeline.count - 1;
            s.other_address = c.out_of_range ? -1 : c.ex_stage.address;
            int index = f.retired_index;
            bool reached = index >= 0 && index < sim.reference.count &&
                           !sim.reference.out_of_range[index];
            s.wanted_address = reached ? sim.reference.trace[index].address : -1;
            s.entry_row = 0;
            s.operand = -1;
            int k = s.other_address != s.wanted_address ? 0 : 1;
            const OperandFault &o = f.operands[k];
            if (o.used && (o.wrong || o.hazard)) {
                s.operand = k;
                s.operand_reg = o.reg;
                s.operand_stale = o.hazard && o.wrong;
                s.operand_writer_pc = o.hazard || o.forwarded ? o.writer_pc : o.last_writer_pc;
                s.operand_read = o.read;
                s.operand_wanted = o.wanted;
            }
        }
        e.state_causes[e.state_cause_count++] = s;
    }
}

// ---- The stale reads no entry tells ----

// Whether the stale read of operand `k` of the fault of cycle `n` is told
// already: in an entry of its own instruction, as a root an entry follows
// back to, or as the cause of a differing word.
bool told(const Explanation &e, int n, int k) {
    int root = e.faults[n].operands[k].hazard_root;
    for (int j = 0; j < e.entry_count; ++j) {
        const Entry &entry = e.entries[j];
        if (entry.fault == n || entry.branch_fault == n) return true;
        for (int f : {entry.fault, entry.branch_fault})
            if (f >= 0 && root >= 0 && e.faults[f].roots.bits[root / 64] >> (root % 64) & 1)
                return true;
    }
    if (e.early_halt.row != 0 && e.early_halt.branch_fault == n) return true;
    for (int j = 0; j < e.state_cause_count; ++j) {
        const StateCause &s = e.state_causes[j];
        if (s.memory && s.pc >= 0 && s.cycle_index == n && s.operand == k && s.operand_stale)
            return true;
    }
    return false;
}

void note_hazards(Tracker &t) {
    Explanation &e = *t.explanation;
    // The stopping cycle's reads matter only for what it stores: the final
    // state tells that.
    for (int n = 0; n < rows_of(t.sim->pipeline); ++n) {
        const Fault &f = e.faults[n];
        if (!f.compared) continue;
        for (int k = 0; k < 2; ++k) {
            const OperandFault &o = f.operands[k];
            if (!o.hazard || o.hazard_root < 0 || (k == 1 && f.one_read)) continue;
            bool in_entry = told(e, n, k);
            if (!o.harmless && in_entry) continue;
            e.hazard_notes[e.hazard_note_count++] = HazardNote{n, k, o.harmless, in_entry};
        }
    }
}

// ---- Advice, checked by running the model again ----

void rerun_forwarding(Tracker &t) {
    Rerun &r = t.forwarded;
    if (r.done) return;
    r.done = true;
    const Simulation &sim = *t.sim;
    t.machine = sim.loaded; // the run's own copy of the machine as loaded
    run_pipeline(t.machine, sim.reference, true, t.scratch);
    const PipelineRun &run = t.scratch;
    int index = 0;
    for (int n = 0; n < rows_of(run); ++n) {
        const Retirement &x = run.cycles[n].retired;
        if (!x.valid) continue;
        if (index <= TRACE_CAPACITY) r.agrees[index] = x.matches;
        index += 1;
    }
    r.ends_as_reference = run.halted && sim.reference.halted && index == sim.reference.count;
}

bool fixed_by_forwarding(Tracker &t, int index) {
    if (t.sim->forwarding) return false;
    rerun_forwarding(t);
    const Rerun &r = t.forwarded;
    if (index < 0 || index >= t.sim->reference.count) return r.ends_as_reference;
    return r.agrees[index];
}

// Whether a nop typed in after the word at `writer_pc` makes both the
// reader (trace entry `reader_index`, -1: unknown) and the cell of trace
// entry `index` agree.
bool fixed_by_nop(Tracker &t, int writer_pc, int reader_index, int index) {
    if (writer_pc < 0 || writer_pc >= MEMORY_SIZE) return false;
    NopRun &r = t.with_nop[writer_pc];
    if (!r.done) run_with_nop(*t.sim, *t.listing, writer_pc, r);
    return (reader_index < 0 || nop_fixes(*t.sim, r, reader_index)) && nop_fixes(*t.sim, r, index);
}

// The advice for a hazard read in cycle `cycle_index` by `reader_pc` (trace
// entry `reader_index`) behind `writer_pc`, for the cell of trace entry
// `index`. Without a listing no instruction between is advised.
Advice advice_for(Tracker &t, int cycle_index, int writer_pc, int reader_pc, int reader_index,
                  int index) {
    Advice a{};
    if (t.listing == nullptr) {
        t.explanation->advice_needs_listing = true;
    } else if (fixed_by_nop(t, writer_pc, reader_index, index)) {
        a.between = 1;
        a.writer_pc = writer_pc;
        a.reader_pc = reader_pc;
        a.read_cycle = t.sim->pipeline.cycles[cycle_index].number;
    }
    a.forwarding = fixed_by_forwarding(t, index);
    return a;
}

// A wrong value that goes back to hazards alone: with one, the advice is
// that hazard's; forwarding may mend several.
Advice root_advice(Tracker &t, const RootSet &roots, int index) {
    const Explanation &e = *t.explanation;
    int first = next_root(roots, -1);
    if (first < 0) return Advice{};
    for (int id = first; id >= 0; id = next_root(roots, id))
        if (e.roots[id].kind != ROOT_STALE_READ) return Advice{};
    if (next_root(roots, first) < 0) {
        const Root &r = e.roots[first];
        const Fault &reader = e.faults[r.cycle_index];
        return advice_for(t, r.cycle_index, r.producer_pc, r.pc,
                          reader.compared ? reader.retired_index : -1, index);
    }
    Advice a{};
    a.forwarding = fixed_by_forwarding(t, index);
    return a;
}

void advise(Tracker &t, Fault &f, int index) {
    for (OperandFault &o : f.operands) {
        if (o.hazard && !o.harmless) // what did no harm needs no mending
            o.hazard_advice = advice_for(t, f.cycle_index, o.writer_pc,
                                         t.sim->pipeline.cycles[f.cycle_index].ex_stage.head.pc,
                                         f.retired_index, index);
        if (o.value_wrong) o.value_advice = root_advice(t, o.roots, index);
    }
    if (f.memory) f.memory_advice = root_advice(t, f.memory_roots, index);
    if (f.code) f.code_advice = root_advice(t, f.code_roots, index);
}

void advise_all(Tracker &t) {
    Explanation &e = *t.explanation;
    for (int k = 0; k < e.entry_count; ++k) {
        Entry &entry = e.entries[k];
        if (entry.fault >= 0) advise(t, e.faults[entry.fault], entry.retired_index);
        if (entry.branch_pc >= 0 && entry.branch_fault >= 0)
            advise(t, e.faults[entry.branch_fault], entry.retired_index);
    }
    if (e.early_halt.row != 0 && e.early_halt.branch_fault >= 0)
        advise(t, e.faults[e.early_halt.branch_fault], -1);
}

} // namespace

void add_root(RootSet &set, int id) {
    if (id < 0 || id >= ROOT_CAPACITY) return;
    set.bits[id / 64] |= std::uint64_t{1} << (id % 64);
}

void add_roots(RootSet &set, const RootSet &more) {
    for (int k = 0; k < ROOT_CAPACITY / 64; ++k)
        set.bits[k] |= more.bits[k];
}

int roots_total(const RootSet &set) {
    int total = 0;
    for (std::uint64_t word : set.bits)
        total += static_cast<int>(std::bitset<64>(word).count());
    return total;
}

int next_root(const RootSet &set, int id) {
    for (int k = id + 1; k < ROOT_CAPACITY; ++k)
        if (set.bits[k / 64] >> (k % 64) & 1) return k;
    return -1;
}

const char *operand_role(int op, int operand) { return opcode_facts(op).roles[operand]; }

namespace {
constexpr Fault NO_FAULT{}; // what an entry without a fault names
} // namespace

const Fault &fault_of(const Explanation &e, const Entry &entry) {
    return entry.fault >= 0 ? e.faults[entry.fault] : NO_FAULT;
}

const Fault &branch_fault_of(const Explanation &e, const Entry &entry) {
    return entry.branch_fault >= 0 ? e.faults[entry.branch_fault] : NO_FAULT;
}

void explain_run(const Simulation &sim, const FinalStateDifferences &differences,
                 Explanation &explanation, const Listing *listing) {
    std::unique_ptr<Tracker> owned(new Tracker{}); // large: once a run, on the heap
    Tracker &t = *owned;
    start(t, sim, explanation);
    t.listing = listing;
    t.differences = &differences;
    const ReferenceRun &reference = sim.reference;
    const PipelineRun &run = sim.pipeline;
    bool aligned = true; // the pipeline still runs the reference's instructions
    int path_entry = -1, end_entry = -1;
    Previous previous{-1, -1};
    int retired = 0;
    for (int n = 0; n < rows_of(run); ++n) {
        const CycleRecord &c = run.cycles[n];
        // WB: the instruction leaving the pipeline, trace entry `retired`.
        if (c.retired.valid) {
            int index = retired++;
            bool red = !c.retired.matches;
            int entry_index = -1;
            if (index >= reference.count) {
                if (index == reference.count && aligned) t.first_past_end_pc = c.wb_stage.head.pc;
                if (red && end_entry >= 0) count_in(explanation.entries[end_entry], c);
                if (red && end_entry < 0) {
                    end_entry = begin_end(t, aligned, previous, c, index);
                    if (path_entry >= 0)
                        explanation.entries[end_entry].path_row =
                            explanation.entries[path_entry].row;
                }
                aligned = false;
            } else if (!aligned) {
                if (red && path_entry >= 0) count_in(explanation.entries[path_entry], c);
            } else if (c.wb_stage.head.pc != reference.trace[index].pc) {
                aligned = false;
                path_entry = begin_wrong_path(t, previous, c, index, reference.trace[index].pc);
            } else {
                entry_index = retire_aligned(t, c, n, index, reference.trace[index]);
            }
            previous = Previous{n, entry_index};
        }
        // EX: the next instruction to leave, trace entry `retired`.
        const ExRecord &x = c.ex_stage;
        if (!aligned || !x.head.valid || retired >= reference.count) continue;
        const TraceEntry &expected = reference.trace[retired];
        if (x.head.pc != expected.pc) continue; // it parts ways when it retires
        t.explanation->faults[n] = check_instruction(t, c, n, retired, expected);
        if (field_op(x.head.word) == OP_SW)
            store(t, c, n, expected, !reference.out_of_range[retired], t.explanation->faults[n]);
    }
    // The stopping cycle has no row but does its work: its write-back and,
    // at the limit, the store of the instruction in EX.
    if (run.count > 0 && aligned) {
        int n = run.count - 1;
        const CycleRecord &c = run.cycles[n];
        const WbRecord &w = c.wb_stage;
        bool on_path = retired < reference.count && w.head.pc == reference.trace[retired].pc;
        if (w.head.valid && w.head.rd > 0 && on_path)
            t.register_writer[w.head.rd] = Writer{w.head.pc, field_op(w.head.word), c.number, n};
        const ExRecord &x = c.ex_stage;
        int next = retired + (w.head.valid ? 1 : 0);
        if (x.head.valid && next < reference.count && x.head.pc == reference.trace[next].pc) {
            explanation.faults[n] = check_instruction(t, c, n, next, reference.trace[next]);
            if (field_op(x.head.word) == OP_SW)
                store(t, c, n, reference.trace[next], !reference.out_of_range[next],
                      explanation.faults[n]);
        }
    }
    if (aligned && run.halted && retired < reference.count)
        end_early(t, previous, reference.trace[retired].pc);
    for (int k = 0; k < explanation.entry_count; ++k) {
        EntryKind kind = explanation.entries[k].kind;
        if (kind == ENTRY_WRONG_PATH || kind == ENTRY_ENDED) {
            explanation.path_row = explanation.entries[k].row;
            break;
        }
    }
    find_halt_store(t);
    list_accesses(t);
    explain_state(t);
    note_hazards(t);
    advise_all(t);
}
