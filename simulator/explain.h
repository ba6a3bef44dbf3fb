// Why the ok column is red: the causes of every red cell, read from the run's
// records and decided by timing, never by values that happen to be equal.
//
// The records, in a word each:
//   root   where a wrong value began: a stale read, a leftover value, a store
//          behind an early fetch (Root, held once in Explanation::roots);
//   fault  what went wrong with one instruction in EX, against its trace
//          entry (Fault, held once in Explanation::faults by its cycle);
//   entry  one red ok cell, or a run of them a wrong path or the reference's
//          end stands for, naming its fault by index (Entry);
//   cause  one line of the summary's `causes`, made from the entries, the
//          out-of-range accesses and the final state (Cause).
// This file decides them; explain_html.cpp and explain_causes.cpp only
// format what it decided.
//
// The pipeline retires the instructions of the reference trace in order until
// the two part ways, so until then the n-th instruction leaving WB is trace
// entry n. An instruction goes wrong in EX: an operand it read differs from
// the register the reference read, or a load finds a memory word the
// reference's does not hold, or a load or a word with no opcode passes on a
// leftover value.
//
// A read in EX of a register that the instruction in WB writes in the same
// cycle is a read-after-write hazard, whatever the values: EX reads before WB
// writes, so it gets the register file's old value (the forwarding build
// takes the value from WB instead). Its register can also have been wrong to
// begin with: an earlier instruction left it wrong, or the instruction in WB
// was writing a wrong value. A cell can have several causes; all are named.
// Following the registers and memory words an instruction left wrong back to
// where they went wrong gives the root causes of a red cell, also when the
// root's own ok cell is white (a store compares only its pc and the stored
// value).
//
// Advice ("one instruction between X and Y", "forwarding") is given only
// where the model, run again with that one change, makes the cell agree; an
// instruction between is typed into the source as a nop (nop_advice.h), so
// it is advised only with a listing.
//
// Once a branch or jump goes elsewhere than the reference's, the pipeline runs
// another program: from there the red cells are counted, not explained, and
// likewise every cell compared after the reference run ended. The final state
// and every access outside the loaded words are explained on their own.
#ifndef SIMULATOR_EXPLAIN_H
#define SIMULATOR_EXPLAIN_H

#include "simulator/final_state.h"
#include "common/listing_reader.h"
#include "simulator/simulation.h"

#include <cstdint>
#include <cstdio>

enum RootKind {
    ROOT_STALE_READ,    // an operand read in EX while the instruction in WB was writing it
    ROOT_LEFTOVER_LOAD, // a load outside the loaded words passed on the value left over
    ROOT_LEFTOVER_WORD, // a word with no opcode passed on the value left over
    ROOT_EARLY_FETCH,   // a store wrote an instruction the pipeline had fetched already
    ROOT_UNKNOWN,       // a wrong result the records do not account for
};

// Where an instruction first went wrong.
struct Root {
    RootKind kind;
    int row;          // the diagram row of the cycle it was in EX
    int cycle_index;  // that cycle's index in PipelineRun::cycles
    int pc, op;       // the instruction
    int reg, operand; // stale read: the register and which operand (0 the first, 1 the second)
    int producer_pc, producer_op; // stale read: the instruction in WB
    Word read, wanted;            // what the pipeline read or delivered, what the reference had
    Word written;                 // stale read: what the instruction in WB was writing
    int address;                  // leftover load: its data address; early fetch: the word stored
    // Leftover: the row whose cell shows the value passed on: its ok cell
    // (shown_in_ok), or its WB cell after an empty WB; 0: none (the first rows).
    int shown_row;
    bool shown_in_ok;
};

// A set of roots, by their index in Explanation::roots. Roots are created in
// the order of the cycles, so the lowest indexes are the earliest causes.
constexpr int ROOT_CAPACITY = 4 * CYCLE_LIMIT; // two reads and two others a cycle at most
struct RootSet {
    std::uint64_t bits[ROOT_CAPACITY / 64];
};
void add_root(RootSet &set, int id);
void add_roots(RootSet &set, const RootSet &more);
int roots_total(const RootSet &set);
// The first root of `set` after `id` (-1: from the start), or -1.
int next_root(const RootSet &set, int id);
// The roots the text names one by one; the rest are counted.
constexpr int ROOTS_NAMED = 8;

// A change that would have made a cell agree, as the model run again with it
// showed: a nop typed in after the writer's line, or the forwarding build.
struct Advice {
    int between;     // 0: none; else the instructions to add directly after writer_pc
    int writer_pc;   // between: X and Y of "N instructions between X and Y"
    int reader_pc;
    int read_cycle;  // between: the row in which Y read X's register
    bool forwarding; // the forwarding build makes it agree
};

// What would make an access outside the loaded words valid, if anything.
enum RangeFix {
    RANGE_RESERVE,        // in memory, past the loaded words: reserve it (.fill, .space)
    RANGE_OUTSIDE_MEMORY, // outside the 512-word memory: no reservation helps
    RANGE_STALE_BASE,     // its base register was read stale: the address is not the program's
};

// One operand an instruction read in EX, against the register the reference read.
struct OperandFault {
    bool used;  // the instruction uses this operand
    int reg;
    Word read, wanted;
    bool wrong; // it read another value than the reference's
    // Read while the instruction in WB wrote `reg` (not forwarded): the
    // register file's old value. Decided by timing alone.
    bool hazard;
    // The hazard did no harm: the old value it read is both the value being
    // written back and the reference's (ex_reads.h).
    bool harmless;
    bool forwarded;
    int writer_pc, writer_op; // hazard or forwarded: the instruction in WB
    Word written;             // hazard or forwarded: what it wrote
    int hazard_root;          // hazard: the root of the read, -1 else
    // The register itself was wrong when read: left wrong earlier, or (a
    // hazard, a forwarding) written wrong by the instruction in WB.
    bool value_wrong;
    int last_writer_pc; // value_wrong and no hazard: its last writer in the pipeline, -1: none
    RootSet roots;      // value_wrong: where the register went wrong
    Advice hazard_advice, value_advice;
};

// What went wrong with one instruction in EX.
struct Fault {
    bool compared;     // false: this cycle's EX was not held against the reference
    int row;           // the diagram row of its cycle in EX
    int cycle_index;   // that cycle's index
    int retired_index; // the trace entry the instruction is
    // The pipeline ran another word at this pc than the reference (a store
    // changed it): nothing else compares.
    bool code;
    Word word, reference_word;
    RootSet code_roots;
    OperandFault operands[2]; // the first (rs1) and second (rs2) operand
    bool one_read;            // one register read for both: operands[1] repeats operands[0]
    bool memory;              // a load found a wrong word at the right address
    int address;
    Word loaded, wanted;
    int memory_writer_pc; // the pipeline's last store to it, -1: none
    RootSet memory_roots;
    Advice memory_advice, code_advice;
    bool leftover; // its own root: a leftover value (load out of range, no opcode)
    bool out_of_range; // a load or store outside the loaded words
    RangeFix range_fix; // out_of_range: what would make it valid
    bool wrong;        // its result (or a store's address) differs from the reference's
    RootSet roots;     // everything that made it wrong
};

enum EntryKind {
    ENTRY_CODE,       // another word than the reference's at its pc
    ENTRY_OPERANDS,   // it read one or both operands wrong, or in a hazard
    ENTRY_MEMORY,     // a load of a wrong memory word
    ENTRY_LEFTOVER,   // it passed on a leftover value
    ENTRY_WRONG_PATH, // a branch or jump went elsewhere than the reference's
    ENTRY_ENDED,      // compared after the reference run had ended
    ENTRY_UNKNOWN,
};

// One red ok cell, and for a wrong path or the end of the reference the red
// cells after it that it stands for.
struct Entry {
    EntryKind kind;
    int row;           // the diagram row of the red cell
    int retired_index; // which instruction retired there (0: the first); -1: none
    int pc, op;        // the instruction retiring there
    int fault;         // its fault, by index into Explanation::faults; -1: none
    // ENTRY_WRONG_PATH, and ENTRY_ENDED right behind a branch or jump: the
    // branch (branch_pc -1: none), the row of its cycle in EX, its fault (by
    // index, -1: none), and where each run went on after it (-1: the
    // reference's halt).
    int branch_row, branch_pc, branch_op;
    int branch_fault;
    int next_pc, expected_next_pc;
    bool to_halt; // the pipeline went on to its halt word and stopped there
    int path_row; // ENTRY_ENDED: the row of the wrong path before it, 0: none
    // ENTRY_ENDED: a store wrote the halt word at the reference's halt after
    // the pipeline had fetched the word there (halt_store_pc -1: none).
    int halt_store_pc, halt_store_row, halt_address;
    int more;     // red cells after this one that it stands for
    int last_row; // the row of the last of them
};

// A load or store outside the loaded words, in either run.
struct RangeAccess {
    bool pipeline;      // which run; the reference's has no cycle
    int row;            // pipeline: the row of its cycle in EX (the stopping cycle's number)
    int memory_row;     // pipeline: that cycle's memory row (none for the stopping cycle)
    int trace_index;    // reference: its trace entry
    int pc, op;
    int address;        // base + offset as the model computed it
    Word value;         // a store: what it would have written; a load: what it delivered
    int red_row;        // its own red ok cell when that entry explains it, 0: none
    bool stopping;      // pipeline: in the stopping cycle, which writes no row
    RangeFix fix;
    int stale_reg, stale_row; // RANGE_STALE_BASE: the base register and the row it was read in
    int stale_link;           // ... the red cell whose entry tells that read, 0: #hazards does
};

// Why a register or memory word ends differently in the two runs.
struct StateCause {
    bool memory;
    int reg, address;
    Word reference, pipeline;
    // The instruction behind it (pc -1: none on the reference's path).
    int pc, op, row;
    int cycle_index;    // a register: of its cycle in WB; a word: of its cycle in EX
    bool stopping;      // that cycle is the stopping one, which has no row
    int other_address;  // a store to the wrong word: the one it wrote (-1: none, or skipped)
    int wanted_address; // ... and the one the reference's wrote
    int entry_row;      // the red cell whose entry says why, 0: none
    // A store: the register that sent it wrong (operand -1: none found), its
    // base (0) or its value to store (1), read stale in a hazard or wrong.
    int operand, operand_reg;
    bool operand_stale;
    int operand_writer_pc; // stale: the instruction in WB; else its last writer (-1: none)
    Word operand_read, operand_wanted;
};

// A stale read of an instruction on the reference's path that no entry
// and no final-state cause tells: harmful (no ok cell shows it, as for a
// store's base) or harmless.
struct HazardNote {
    int cycle_index; // its EX cycle's, into Explanation::faults
    int operand;
    bool harmless;
    bool told; // harmless, and its own entry tells it as well
};

struct Explanation {
    // By cycle index: what went wrong with the instruction in EX in that
    // cycle, for every instruction compared with its trace entry there.
    Fault faults[CYCLE_LIMIT];
    // Every harmless stale read, and every harmful one told nowhere else, in
    // the order of the cycles.
    HazardNote hazard_notes[2 * CYCLE_LIMIT];
    int hazard_note_count;
    Root roots[ROOT_CAPACITY];
    int root_count;
    Entry entries[CYCLE_LIMIT];
    int entry_count;
    // The pipeline halted before it had retired all the reference ran: the
    // last branch or jump went to the halt word (row 0: it did not).
    Entry early_halt;
    RangeAccess accesses[TRACE_CAPACITY + CYCLE_LIMIT];
    int access_count;
    StateCause state_causes[REGISTER_COUNT + MEMORY_SIZE];
    int state_cause_count;
    int path_row; // the first wrong-path or reference-ended entry's row, 0: none
    // A hazard did harm, and without a listing no instruction between could
    // be checked for it.
    bool advice_needs_listing;
};

// What the instruction of opcode `op` computes with its first (0) or second
// (1) operand in words ("base address"), or null when it does not use it.
const char *operand_role(int op, int operand);

// The fault of an entry, and that of the branch before it: an empty fault
// (compared false) where there is none.
const Fault &fault_of(const Explanation &e, const Entry &entry);
const Fault &branch_fault_of(const Explanation &e, const Entry &entry);

// Decides the causes of every red ok cell of `sim`, the out-of-range
// accesses and the final state, whose `differences` the caller has found.
// Runs the models again, on copies of the machine as loaded or on the
// source of `listing` with a nop typed in, to check its advice; `sim` is not
// changed.
void explain_run(const Simulation &sim, const FinalStateDifferences &differences,
                 Explanation &explanation, const Listing *listing = nullptr);

// One cause, for scripts (the summary's `causes`): the explanation in the
// explanation's order, one record a cause.
enum CauseKind {
    CAUSE_HAZARD,
    CAUSE_WRONG_VALUE,
    CAUSE_WRONG_PATH,
    CAUSE_REFERENCE_ENDED,
    CAUSE_OUT_OF_RANGE,
    CAUSE_INSTRUCTION_CHANGED,
    CAUSE_STATE_DIFFERS,
    CAUSE_NO_OPCODE,
    CAUSE_HARMLESS, // a stale read that read the right value: no advice
    CAUSE_UNKNOWN,
};
const char *cause_kind_name(CauseKind kind); // "hazard", "wrong-value", ...

struct Cause {
    CauseKind kind;
    int cycle;      // the red cell's row; 0: null
    int pc;         // -1: null
    int reg;        // -1: null
    int read_cycle; // 0: null
    int writer_pc;  // -1: null
    bool has_address;
    int address;
    int summarised;
    Advice advice;
};

// Calls `take(cause, context)` for every cause, in order.
void for_each_cause(const Simulation &sim, const Explanation &e,
                    void (*take)(const Cause &, void *), void *context);

#endif
