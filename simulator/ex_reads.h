// What EX read in one cycle, and the read-after-write rule: the one place
// that says which reads are hazards, for the explanation, --cycles and the
// page alike.
#ifndef SIMULATOR_EX_READS_H
#define SIMULATOR_EX_READS_H

#include "simulator/pipeline.h"

// One register EX read to compute with.
struct ExRead {
    int reg;
    int operand; // 0: the first (a), 1: the second (b)
    Word value;  // what EX computed with: the register file's, or WB's when forwarded
    bool forwarded;
    // The instruction in WB writes `reg` in this very cycle. EX reads before
    // WB writes, so without forwarding it read the old value: a
    // read-after-write hazard, whatever the values.
    bool hazard;
};

// The registers a valid EX computes with (those its opcode uses), as
// operands a then b. One register named for both operands (nand r5, r5, r5)
// is one read, the first.
struct ExReads {
    ExRead reads[2];
    int count;
};
ExReads ex_reads(const CycleRecord &c);

// Whether the instruction of opcode `op` in EX reads one register for both
// its operands (nand r5, r5, r5): one read, told once.
inline bool one_read_for_both(int op, int rs1, int rs2) {
    return reads_rs1(op) && reads_rs2(op) && rs1 == rs2;
}

// Whether a read of register `reg` in EX in cycle `c` meets a write: the
// instruction in WB writes that register in the same cycle (a hazard, or
// with forwarding a forwarding).
bool read_meets_write(const CycleRecord &c, int reg);

// A stale read (a hazard that was not forwarded) did no harm when the old
// value it read is both the value being written back and the reference's.
inline bool stale_read_harmless(Word read, Word written, Word wanted) {
    return read == written && read == wanted;
}

#endif
