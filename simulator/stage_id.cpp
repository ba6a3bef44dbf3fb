// ID: the registers were named in IF; the record moves on unchanged.
#include "simulator/pipeline.h"

void stage_id(Pipeline &p) {
    const IfRecord &in = p.if_id;
    IdRecord &d = p.id_stage;
    d.head = in.head; // the instruction moves on from the latch
}

void squash_id(IdRecord &record) { squash_head(record.head); }
