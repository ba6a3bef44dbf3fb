// EX: read the operands, compute, access memory, resolve branches and jumps.
#include "forwarding.h"
#include "machine.h"
#include "pipeline.h"

namespace {

// A taken branch or jump: the two instructions fetched behind it go.
void redirect(Pipeline &p, int target) {
    p.pc = target;
    squash_if(p.if_stage);
    squash_id(p.id_stage);
}

} // namespace

void stage_ex(Pipeline &p, std::FILE *out) {
    const IdRecord &in = p.id_ex;
    ExRecord &x = p.ex_stage;
    x.valid = in.valid;
    x.shade = in.shade;
    x.pc = in.pc;
    x.word = in.word;
    x.rd = in.rd;
    int op = field_op(x.word), imm7 = field_imm7(x.word);

    Word a = read_register(in.rs1);
    Word b = read_register(in.rs2);
#if FORWARDING
    forward_operands(p, out, a, b);
#else
    (void)out;
#endif

    x.address = a + imm7;
    x.mem_access = false;
    switch (op) {
    case OP_ADD: p.result = a + b; break;
    case OP_ADDI: p.result = a + imm7; break;
    case OP_NAND: p.result = ~(a & b) & RESULT_MASK; break;
    case OP_LUI: p.result = field_imm10(x.word) << 6; break;
    case OP_SW:
        x.mem_access = true;
        p.result = b;
        if (in_range(x.address)) memory[x.address] = b;
        break;
    case OP_LW:
        x.mem_access = true;
        if (in_range(x.address)) p.result = memory[x.address];
        break;
    case OP_BNE:
        if (a != b) {
            p.result = in.pc + imm7 + 1;
            redirect(p, p.result);
        } else {
            p.result = 0;
        }
        break;
    case OP_JALR:
        if (in.halt) break; // the halt word, or a word fetched behind it
        p.result = in.pc + 1;
        redirect(p, a);
        break;
    default: break; // no opcode: the shared result stands
    }
    x.result = p.result & RESULT_MASK;
}
