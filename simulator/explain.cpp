#include "explain.h"

#include "machine.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool has_opcode(int op) { return op >= 0 && op < OPCODE_COUNT; }

// The two machines as the records say they stood, the root causes behind
// every register and memory word the pipeline holds wrong, and what went
// wrong with each instruction in EX (by the index of its EX cycle).
struct Tracker {
    const Simulation *sim;
    Explanation *explanation;
    Word reference_registers[REGISTER_COUNT], pipeline_registers[REGISTER_COUNT];
    RootSet register_roots[REGISTER_COUNT];
    Word reference_memory[MEMORY_SIZE], pipeline_memory[MEMORY_SIZE];
    RootSet memory_roots[MEMORY_SIZE];
    // The reference's last store to each word, as a root cause in waiting.
    Root last_store[MEMORY_SIZE];
    Fault faults[CYCLE_LIMIT];
};

void add_root(RootSet &set, int id) {
    for (int k = 0; k < set.named; ++k)
        if (set.ids[k] == id) return;
    if (set.named < ROOTS_NAMED) set.ids[set.named++] = id;
    set.total = std::min(set.total + 1, ROOT_CAPACITY);
}

void add_roots(RootSet &set, const RootSet &more) {
    for (int k = 0; k < more.named; ++k)
        add_root(set, more.ids[k]);
    // Those not named stay counted, up to the most roots a run can have:
    // sets that take in each other pass after pass would count past any
    // integer.
    set.total = std::min(set.total + (more.total - more.named), ROOT_CAPACITY);
}

int new_root(Tracker &t, const Root &root) {
    Explanation &e = *t.explanation;
    if (e.root_count == ROOT_CAPACITY) return e.root_count - 1;
    e.roots[e.root_count] = root;
    return e.root_count++;
}

Root root_at(RootKind kind, const CycleRecord &c) {
    Root root{};
    root.kind = kind;
    root.row = c.number;
    root.pc = c.ex_stage.pc;
    root.op = field_op(c.ex_stage.word);
    return root;
}

// An operand read in EX, against the register the reference read.
OperandFault check_operand(Tracker &t, const CycleRecord &c, int operand) {
    const Operands &o = c.operands;
    OperandFault f{};
    f.reg = operand == 0 ? o.rs1 : o.rs2;
    f.read = operand == 0 ? o.a : o.b;
    f.wanted = f.reg == 0 ? 0 : t.reference_registers[f.reg];
    f.wrong = f.read != f.wanted;
    if (!f.wrong) return f;
    // WB writes after EX reads: the instruction in WB this cycle had not yet
    // written the register back. Forwarding takes the value from WB instead.
    const WbRecord &w = c.wb_stage;
    bool forwarded = operand == 0 ? o.forwarded_a : o.forwarded_b;
    f.stale = !forwarded && f.reg != 0 && w.rd == f.reg && w.value != f.read;
    if (!f.stale) {
        f.roots = t.register_roots[f.reg];
        return f;
    }
    Root root = root_at(ROOT_STALE_READ, c);
    root.reg = f.reg;
    root.operand = operand;
    root.producer_pc = w.pc;
    root.producer_op = field_op(w.word);
    root.read = f.read;
    root.wanted = f.wanted;
    root.written = w.value;
    root.fixable = w.value == f.wanted;
    add_root(f.roots, new_root(t, root));
    return f;
}

// A value the model passes on where it computes none: the two models leave
// different values behind.
void add_leftover(Tracker &t, Fault &f, RootKind kind, const CycleRecord &c, Word wanted) {
    Root root = root_at(kind, c);
    root.read = c.ex_stage.result;
    root.wanted = wanted;
    root.address = c.ex_stage.address;
    f.leftover = true;
    add_root(f.roots, new_root(t, root));
}

bool result_differs(const CycleRecord &c, const TraceEntry &expected) {
    const ExRecord &x = c.ex_stage;
    if (field_op(x.word) == OP_SW && x.address != expected.address) return true;
    return x.result != expected.value;
}

// Whether the word the pipeline fetched at its pc is the one the reference
// ran there. IF fetches two instructions ahead of EX, so a store to either
// of the two words behind it comes after the pipeline fetched them.
bool check_code(Tracker &t, const CycleRecord &c, Fault &f) {
    int pc = c.ex_stage.pc;
    if (pc < 0 || pc >= MEMORY_SIZE || c.ex_stage.word == t.reference_memory[pc]) return false;
    f.code = true;
    f.word = c.ex_stage.word;
    f.reference_word = t.reference_memory[pc];
    if (t.pipeline_memory[pc] != t.reference_memory[pc])
        f.code_roots = t.memory_roots[pc]; // a store wrote the wrong word, or elsewhere
    else
        add_root(f.code_roots, new_root(t, t.last_store[pc]));
    add_roots(f.roots, f.code_roots);
    if (f.roots.total == 0) add_root(f.roots, new_root(t, root_at(ROOT_UNKNOWN, c)));
    return true;
}

// The instruction in EX in cycle `c`, which the reference ran as `expected`.
Fault check_instruction(Tracker &t, const CycleRecord &c, const TraceEntry &expected) {
    Fault f{};
    f.row = c.number;
    if (check_code(t, c, f)) return f;
    int op = field_op(c.ex_stage.word);
    bool operands_right = true;
    for (int k = 0; k < 2; ++k) {
        if (operand_role(op, k) == nullptr) continue;
        // One register read for both operands (nand r5, r5, r5) is one read.
        bool one_read = k == 1 && f.operands[0].wrong && c.operands.rs1 == c.operands.rs2;
        f.operands[k] = one_read ? f.operands[0] : check_operand(t, c, k);
        if (!f.operands[k].wrong) continue;
        operands_right = false;
        add_roots(f.roots, f.operands[k].roots);
    }
    bool wrong = result_differs(c, expected);
    if (operands_right && wrong) {
        if (op == OP_LW && c.out_of_range) {
            add_leftover(t, f, ROOT_LEFTOVER_LOAD, c, expected.value);
        } else if (op == OP_LW) {
            f.memory = true;
            f.address = c.ex_stage.address;
            f.loaded = c.ex_stage.result;
            f.wanted = expected.value;
            f.memory_roots = t.memory_roots[f.address];
            add_roots(f.roots, f.memory_roots);
        } else if (!has_opcode(op)) {
            add_leftover(t, f, ROOT_LEFTOVER_WORD, c, expected.value);
        }
    }
    if (wrong && f.roots.total == 0) add_root(f.roots, new_root(t, root_at(ROOT_UNKNOWN, c)));
    return f;
}

// After a write: the place holds what the reference's does, or goes wrong
// with the causes of the instruction that wrote it.
void settle(RootSet &roots, Word pipeline, Word reference, const RootSet &causes) {
    roots = pipeline == reference ? RootSet{} : causes;
}

void store(Tracker &t, const CycleRecord &c, const TraceEntry &expected, bool reference_reached,
           const Fault &f) {
    if (reference_reached) {
        t.reference_memory[expected.address] = expected.value;
        Root &root = t.last_store[expected.address];
        root = root_at(ROOT_EARLY_FETCH, c);
        root.address = expected.address;
    }
    if (!c.out_of_range) t.pipeline_memory[c.ex_stage.address] = c.ex_stage.result;
    const int addresses[2] = {reference_reached ? expected.address : -1,
                              c.out_of_range ? -1 : c.ex_stage.address};
    for (int a : addresses) {
        if (a < 0) continue;
        settle(t.memory_roots[a], t.pipeline_memory[a], t.reference_memory[a], f.roots);
    }
}

void write_back(Tracker &t, const WbRecord &w, const TraceEntry &expected, const Fault &f) {
    if (w.rd > 0) t.pipeline_registers[w.rd] = w.value;
    if (writes_ra(expected.op) && expected.rd > 0)
        t.reference_registers[expected.rd] = expected.value;
    for (int r : {w.rd, writes_ra(expected.op) ? expected.rd : 0}) {
        if (r <= 0) continue;
        settle(t.register_roots[r], t.pipeline_registers[r], t.reference_registers[r], f.roots);
    }
}

Entry &new_entry(Explanation &e, EntryKind kind, const CycleRecord &c) {
    Entry &entry = e.entries[e.entry_count++];
    entry = Entry{};
    entry.kind = kind;
    entry.row = c.number;
    entry.pc = c.wb_stage.pc;
    entry.op = field_op(c.wb_stage.word);
    entry.last_row = c.number;
    return entry;
}

void count_in(Entry &entry, const CycleRecord &c) {
    entry.more += 1;
    entry.last_row = c.number;
}

bool any_operand_wrong(const Fault &f) { return f.operands[0].wrong || f.operands[1].wrong; }

EntryKind kind_of(const Fault &f) {
    if (f.code) return ENTRY_CODE;
    if (any_operand_wrong(f)) return ENTRY_OPERANDS;
    if (f.memory) return ENTRY_MEMORY;
    return f.leftover ? ENTRY_LEFTOVER : ENTRY_UNKNOWN;
}

// The instruction retired last, where a wrong path begins.
struct Previous {
    int index;       // of its cycle record; -1: none yet
    int entry_index; // of its entry when its cell was red, else -1
};

bool is_control(const CycleRecord &c) {
    int op = field_op(c.wb_stage.word);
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
        entry.branch_pc = branch.wb_stage.pc;
        entry.branch_op = field_op(branch.wb_stage.word);
        entry.branch_row = t.sim->pipeline.cycles[previous.index - 1].number;
        entry.branch_fault = t.faults[previous.index - 1];
    }
    entry.next_pc = c.wb_stage.pc;
    entry.expected_next_pc = expected_pc;
}

// A red cell of the branch itself (a bne whose outcome differs) becomes the
// wrong-path entry; otherwise the cell `c` of the first instruction off the
// path is. Returns the entry's index.
int begin_wrong_path(Tracker &t, const Previous &previous, const CycleRecord &c, int expected_pc) {
    Explanation &e = *t.explanation;
    bool own_cell = previous.entry_index >= 0;
    Entry &entry = own_cell ? e.entries[previous.entry_index] : new_entry(e, ENTRY_WRONG_PATH, c);
    entry.kind = ENTRY_WRONG_PATH;
    if (own_cell) count_in(entry, c);
    name_branch(t, entry, previous, c, expected_pc);
    return static_cast<int>(&entry - e.entries);
}

// The reference has halted but the pipeline retires on. Right behind a
// branch or jump that is its wrong path beginning: the branch's own red
// cell says so, or else the first entry past the end does.
int begin_end(Tracker &t, bool aligned, const Previous &previous, const CycleRecord &c) {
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
    int index = e.entry_count;
    Entry &entry = new_entry(e, ENTRY_ENDED, c);
    if (wrong_path)
        name_branch(t, entry, previous, c, -1);
    else
        entry.branch_pc = -1;
    return index;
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
        entry.row = halt.number;
        entry.last_row = halt.number;
    }
    entry.kind = ENTRY_WRONG_PATH;
    entry.to_halt = true;
    name_branch(t, entry, previous, halt, expected_pc);
}

// An instruction retiring while the pipeline still runs the reference's:
// its registers settle and a red cell gets its entry. Returns the entry's
// index, or -1.
int retire_aligned(Tracker &t, const CycleRecord &c, int n, const TraceEntry &expected) {
    const Fault &f = t.faults[n - 1];
    write_back(t, c.wb_stage, expected, f);
    if (c.retired.matches) return -1;
    Explanation &e = *t.explanation;
    new_entry(e, kind_of(f), c).fault = f;
    return e.entry_count - 1;
}

void start(Tracker &t, const Simulation &sim, Explanation &explanation) {
    std::memset(&t, 0, sizeof t);
    std::memset(&explanation, 0, sizeof explanation);
    t.sim = &sim;
    t.explanation = &explanation;
    std::memcpy(t.reference_registers, sim.loaded.registers, sizeof t.reference_registers);
    std::memcpy(t.pipeline_registers, sim.loaded.registers, sizeof t.pipeline_registers);
    t.reference_registers[0] = t.pipeline_registers[0] = 0;
    std::memcpy(t.reference_memory, sim.loaded.memory, sizeof t.reference_memory);
    std::memcpy(t.pipeline_memory, sim.loaded.memory, sizeof t.pipeline_memory);
}

} // namespace

const char *operand_role(int op, int operand) { return opcode_facts(op).roles[operand]; }

void explain_run(const Simulation &sim, Explanation &explanation) {
    // Some hundred KiB: kept off the stack, one a run.
    std::unique_ptr<Tracker> tracker(new Tracker);
    Tracker &t = *tracker;
    start(t, sim, explanation);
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
                if (red && end_entry >= 0) count_in(explanation.entries[end_entry], c);
                if (red && end_entry < 0) {
                    end_entry = begin_end(t, aligned, previous, c);
                    if (path_entry >= 0)
                        explanation.entries[end_entry].path_row =
                            explanation.entries[path_entry].row;
                }
                aligned = false;
            } else if (!aligned) {
                if (red && path_entry >= 0) count_in(explanation.entries[path_entry], c);
            } else if (c.wb_stage.pc != reference.trace[index].pc) {
                aligned = false;
                path_entry = begin_wrong_path(t, previous, c, reference.trace[index].pc);
            } else {
                entry_index = retire_aligned(t, c, n, reference.trace[index]);
            }
            previous = Previous{n, entry_index};
        }
        // EX: the next instruction to leave, trace entry `retired`.
        const ExRecord &x = c.ex_stage;
        if (!aligned || !x.valid || retired >= reference.count) continue;
        const TraceEntry &expected = reference.trace[retired];
        if (x.pc != expected.pc) continue; // it parts ways when it retires
        t.faults[n] = check_instruction(t, c, expected);
        if (field_op(x.word) == OP_SW)
            store(t, c, expected, !reference.out_of_range[retired], t.faults[n]);
    }
    if (aligned && run.halted && retired < reference.count)
        end_early(t, previous, reference.trace[retired].pc);
}
