// Operand forwarding from WB into EX.
//
// A source register of the instruction entering EX that is the destination of
// the instruction in WB is taken from that instruction's result, which WB has
// not yet written this cycle. Register numbers alone decide: neither record's
// valid flag nor the opcode counts, and r0 never forwards.
#ifndef SIMULATOR_FORWARDING_H
#define SIMULATOR_FORWARDING_H

#include "pipeline.h"

#include <cstdio>

// Replaces `a` (rs1, logged as qa) and then `b` (rs2, qb) where the instruction
// in WB produces them. Each forwarding is logged on the message stream and
// shown as a row in `out`, above the row of the cycle it belongs to.
void forward_operands(const Pipeline &p, std::FILE *out, Word &a, Word &b);

#endif
