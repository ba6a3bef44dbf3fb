// IF: fetch the word at pc and decide which registers it writes and reads.
#include "machine.h"
#include "pipeline.h"

namespace {

// rs1 is always the rB field, so even a lui names a source register.
void assign_registers(IfRecord &f) {
    Word word = f.word;
    f.rs1 = field_rb(word);
    switch (f.op) {
    case OP_ADD:
    case OP_NAND:
        f.rd = field_ra(word);
        f.rs2 = field_rc(word);
        break;
    case OP_SW:
    case OP_BNE: // rA is read, not written
        f.rd = 0;
        f.rs2 = field_ra(word);
        break;
    default: // addi, lui, lw, jalr, and words with no opcode, which write rA as the reference does
        f.rd = field_ra(word);
        f.rs2 = 0;
        break;
    }
}

} // namespace

void stage_if(Pipeline &p) {
    IfRecord &f = p.if_stage;
    Word word = fetch_word(p.pc);
    f.valid = !p.if_id.halt;
    f.shade = p.cycle % 4 == 2;
    f.word = word;
    f.halt = word == HALT_WORD || p.if_id.halt;
    f.pc = p.pc;
    f.op = field_op(word);
    assign_registers(f);
    p.pc += 1;
}

void squash_if(IfRecord &record) {
    record.valid = false;
    record.halt = false;
    record.word = 0;
    record.op = 0;
    record.rd = 0;
}
