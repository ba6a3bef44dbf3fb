/*
 * Lists the registers EX reads in a cycle and marks those WB writes at the same time without
 * forwarding.
 */
#include "simulator/ex_reads.h"

bool read_meets_write(const CycleRecord &c, int reg) {
    // Register 0 never meets a write, even when rd is 0.
    return reg != 0 && c.wb_stage.head.rd == reg;
}

ExReads ex_reads(const CycleRecord &c) {
    ExReads r{};
    const ExRecord &x = c.ex_stage;
    if (!x.head.valid) return r;
    const Operands &o = c.operands;
    int op = field_op(x.head.word);
    const bool used[2] = {reads_rs1(op), reads_rs2(op)};
    const int regs[2] = {o.rs1, o.rs2};
    const Word values[2] = {o.a, o.b};
    const bool forwarded[2] = {o.forwarded_a, o.forwarded_b};
    for (int k = 0; k < 2; ++k) {
        // Skipped operands leave no gap: a lone second operand becomes reads[0].
        if (!used[k] || (k == 1 && one_read_for_both(op, o.rs1, o.rs2))) continue;
        bool meets = read_meets_write(c, regs[k]);
        r.reads[r.count++] = ExRead{regs[k], k, values[k], forwarded[k], meets && !forwarded[k]};
    }
    return r;
}
