// EX: read the operands, compute, access memory, resolve branches and jumps.
#include "simulator/forwarding.h"
#include "simulator/pipeline.h"

namespace {

// A taken branch or jump: the two instructions fetched behind it go.
void redirect(Pipeline &p, int target) {
    p.pc = target;
    p.redirected = true;
    squash_if(p.if_stage);
    squash_id(p.id_stage);
}

} // namespace

void stage_ex(Pipeline &p) {
    const IdRecord &in = p.id_ex;
    ExRecord &x = p.ex_stage;
    x.head = in.head; // the instruction moves on from the latch
    int op = field_op(x.head.word), imm7 = field_imm7(x.head.word);

    Operands &o = p.operands;
    Machine &m = *p.machine;
    const StageHead &h = in.head;
    o = Operands{h.rs1, h.rs2, read_register(m, h.rs1), read_register(m, h.rs2), false, false};
    if (p.forwarding) forward_operands(p, o);
    Word a = o.a, b = o.b;

    x.address = a + imm7;
    x.mem_access = false;
    p.out_of_range = false;
    p.redirected = false;
    // Kept apart from the reference's switch (reference.cpp) on purpose: the
    // reference is the independent answer this stage is checked against.
    switch (op) {
    case OP_ADD: p.result = a + b; break;
    case OP_ADDI: p.result = a + imm7; break;
    case OP_NAND: p.result = ~(a & b) & RESULT_MASK; break;
    case OP_LUI: p.result = field_imm10(x.head.word) << 6; break;
    case OP_SW:
        x.mem_access = true;
        p.result = b;
        p.out_of_range = !in_range(m, x.address);
        if (!p.out_of_range) m.memory[x.address] = b;
        break;
    case OP_LW:
        x.mem_access = true;
        p.out_of_range = !in_range(m, x.address);
        if (!p.out_of_range) p.result = m.memory[x.address];
        break;
    case OP_BNE:
        if (a != b) {
            p.result = in.head.pc + imm7 + 1;
            redirect(p, p.result);
        } else {
            p.result = 0;
        }
        break;
    case OP_JALR:
        if (in.head.halt) break; // the halt word, or a word fetched behind it
        p.result = in.head.pc + 1;
        redirect(p, a);
        break;
    default: break; // no opcode: the shared result stands
    }
    x.result = p.result & RESULT_MASK;
}
