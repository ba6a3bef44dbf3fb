/*
 * Replaces EX operands with the ex_wb result, testing each source separately, so one result can
 * serve both; without a match, value and flag stay untouched.
 */
#include "simulator/forwarding.h"

namespace {

void forward(const Pipeline &p, int source, Word &value, bool &forwarded) {
    if (source == 0 || source != p.ex_wb.head.rd) return;
    value = p.ex_wb.result;
    forwarded = true;
}

} // namespace

void forward_operands(const Pipeline &p, Operands &operands) {
    forward(p, operands.rs1, operands.a, operands.forwarded_a);
    forward(p, operands.rs2, operands.b, operands.forwarded_b);
}
