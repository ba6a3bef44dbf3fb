// Why the ok column is red: the cause of every red cell, read from the run's
// records.
//
// The pipeline retires the instructions of the reference trace in order until
// the two part ways, so until then the n-th instruction leaving WB is trace
// entry n. An instruction goes wrong in EX: an operand it read differs from
// the register the reference read, or a load finds a memory word the
// reference's does not hold, or a load or a word with no opcode passes on a
// leftover value. An operand is wrong either because it was read stale (the
// instruction ahead, in WB, had not yet written it back) or because an
// earlier instruction left the register wrong; a memory word is wrong because
// a store wrote the wrong word, or to the wrong place. Following the registers
// and memory words an instruction left wrong back to where they went wrong
// gives the root causes of a red cell, also when the root's own ok cell is
// white (a store compares only its pc and the stored value).
//
// Once a branch or jump goes elsewhere than the reference's, the pipeline runs
// another program: from there the red cells are counted, not explained, and
// likewise every cell compared after the reference run ended.
#ifndef SIMULATOR_EXPLAIN_H
#define SIMULATOR_EXPLAIN_H

#include "run_counts.h"
#include "simulation.h"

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
    int pc, op;       // the instruction
    int reg, operand; // stale read: the register and which operand (0 the first, 1 the second)
    int producer_pc, producer_op; // stale read: the instruction in WB
    Word read, wanted;            // what the pipeline read or delivered, what the reference had
    Word written;                 // stale read: what the instruction in WB was writing
    int address;                  // leftover load: its data address; early fetch: the word stored
    bool fixable;                 // stale read: the instruction in WB wrote what the reference had
};

// Up to ROOTS_NAMED root causes, and how many there are in all.
constexpr int ROOTS_NAMED = 8;
struct RootSet {
    int ids[ROOTS_NAMED]; // indexes into Explanation::roots
    int named, total;
};

// One operand an instruction read wrong in EX.
struct OperandFault {
    bool wrong;
    int reg;
    Word read, wanted;
    bool stale;    // read while the instruction directly ahead was writing it
    RootSet roots; // stale: the read itself; else where the register went wrong
};

// What went wrong with one instruction in EX.
struct Fault {
    int row; // the diagram row of its cycle in EX
    // The pipeline ran another word at this pc than the reference (a store
    // changed it): nothing else compares.
    bool code;
    Word word, reference_word;
    RootSet code_roots;
    OperandFault operands[2]; // the first (rs1) and second (rs2) operand
    bool memory;              // a load found a wrong word at the right address
    int address;
    Word loaded, wanted;
    RootSet memory_roots;
    bool leftover; // its own root: a leftover value (load out of range, no opcode)
    RootSet roots; // everything that made it wrong
};

enum EntryKind {
    ENTRY_CODE,       // another word than the reference's at its pc
    ENTRY_OPERANDS,   // it read one or both operands wrong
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
    int row;    // the diagram row of the red cell
    int pc, op; // the instruction retiring there
    Fault fault;
    // ENTRY_WRONG_PATH, and ENTRY_ENDED right behind a branch or jump: the
    // branch (branch_pc -1: none), the row of its cycle in EX, what it read,
    // and where each run went on after it (-1: the reference's halt).
    int branch_row, branch_pc, branch_op;
    Fault branch_fault;
    int next_pc, expected_next_pc;
    bool to_halt; // the pipeline went on to its halt word and stopped there
    int path_row; // ENTRY_ENDED: the row of the wrong path before it, 0: none
    int more;     // red cells after this one that it stands for
    int last_row; // the row of the last of them
};

constexpr int ROOT_CAPACITY = 3 * CYCLE_LIMIT; // two stale reads and one other a cycle at most

struct Explanation {
    Root roots[ROOT_CAPACITY];
    int root_count;
    Entry entries[CYCLE_LIMIT];
    int entry_count;
    // The pipeline halted before it had retired all the reference ran: the
    // last branch or jump went to the halt word (row 0: it did not).
    Entry early_halt;
};

// What the instruction of opcode `op` computes with its first (0) or second
// (1) operand in words ("base address"), or null when it does not use it.
const char *operand_role(int op, int operand);

// Decides the cause of every red ok cell of `sim`.
void explain_run(const Simulation &sim, Explanation &explanation);

// The "Explanation" section appended to the report: an entry a red cell, then
// the run's figures.
void write_explanation(std::FILE *out, const char *hex_name, const Simulation &sim);

#endif
