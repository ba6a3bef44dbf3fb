// ID: the registers were named in IF; the record moves on unchanged.
#include "pipeline.h"

void stage_id(Pipeline &p) {
    const IfRecord &in = p.if_id;
    IdRecord &d = p.id_stage;
    d.valid = in.valid;
    d.shade = in.shade;
    d.halt = in.halt;
    d.pc = in.pc;
    d.word = in.word;
    d.rd = in.rd;
    d.rs1 = in.rs1;
    d.rs2 = in.rs2;
}

void squash_id(IdRecord &record) {
    record.valid = false;
    record.halt = false;
    record.word = 0;
    record.rd = 0;
}
