// IF: fetch the word at pc and decide which registers it writes and reads.
#include "simulator/pipeline.h"

namespace {

// The fields the opcode names (common/isa.h): rs1 is always the rB field, so
// even a lui names a source register; a word with no opcode writes rA as the
// reference does.
void assign_registers(IfRecord &f) {
    const OpcodeFacts &facts = opcode_facts(f.op);
    f.head.rd = field_register(f.head.word, facts.rd);
    f.head.rs1 = field_register(f.head.word, facts.rs1);
    f.head.rs2 = field_register(f.head.word, facts.rs2);
}

} // namespace

void stage_if(Pipeline &p) {
    IfRecord &f = p.if_stage;
    Word word = fetch_word(*p.machine, p.pc);
    f.head.valid = !p.if_id.head.halt;
    f.head.shade = p.cycle % 4 == 2;
    f.head.word = word;
    f.head.halt = word == HALT_WORD || p.if_id.head.halt;
    f.head.pc = p.pc;
    f.op = field_op(word);
    assign_registers(f);
    p.pc += 1;
}

void squash_if(IfRecord &record) {
    squash_head(record.head);
    record.op = 0;
}
