// Operand forwarding from WB into EX.
//
// A source register of the instruction entering EX that is the destination of
// the instruction in WB is taken from that instruction's result, which WB has
// not yet written this cycle. Register numbers alone decide: neither record's
// valid flag nor the opcode counts, and r0 never forwards.
#ifndef SIMULATOR_FORWARDING_H
#define SIMULATOR_FORWARDING_H

#include "simulator/pipeline.h"

// Replaces `a` (rs1, called qa) and then `b` (rs2, qb) of `operands` where
// the instruction in WB produces them, and marks them forwarded.
void forward_operands(const Pipeline &p, Operands &operands);

#endif
