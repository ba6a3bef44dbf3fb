// The clock: runs the stages cycle by cycle and records each cycle.
#include "simulator/pipeline.h"

#include <cstring>

namespace {

CycleRecord record_of(const Pipeline &p, const IfRecord &fetched, const IdRecord &decoded) {
    CycleRecord c;
    std::memset(&c, 0, sizeof c); // records compare and copy as plain bytes
    c.number = p.cycle;
    c.if_stage = p.if_stage;
    c.id_stage = p.id_stage;
    c.ex_stage = p.ex_stage;
    c.wb_stage = p.wb_stage;
    c.operands = p.operands;
    c.out_of_range = p.out_of_range;
    c.redirected = p.redirected;
    if (c.redirected) {
        c.fetched = fetched;
        c.decoded = decoded;
    }
    return c;
}

} // namespace

void run_pipeline(Machine &machine, const ReferenceRun &reference, bool forwarding,
                  PipelineRun &run) {
    Pipeline p{}; // empty latches: the first cycles carry the word 0, writing nothing
    p.machine = &machine;
    p.forwarding = forwarding;
    p.reference = &reference;
    run.count = 0;
    for (;;) {
        stage_if(p);
        stage_id(p);
        IfRecord fetched = p.if_stage;
        IdRecord decoded = p.id_stage;
        stage_ex(p);
        stage_wb(p);
        p.cycle += 1;
        CycleRecord &c = run.cycles[run.count++];
        c = record_of(p, fetched, decoded);
        // The stopping cycle has done its work (a store, a write-back) but gets no row.
        run.halted = p.wb_stage.head.word == HALT_WORD;
        if (p.cycle >= CYCLE_LIMIT || run.halted) break;
        c.retired = retire(p);
        // The memory access takes a numbered row of its own; the stages do not stall.
        if (p.ex_stage.mem_access) p.cycle += 1;
        p.if_id = p.if_stage;
        p.id_ex = p.id_stage;
        p.ex_wb = p.ex_stage;
    }
}
