// WB: write the result back, and check the instruction against the trace.
#include "simulator/pipeline.h"
#include "simulator/reference.h"

void stage_wb(Pipeline &p) {
    const ExRecord &in = p.ex_wb;
    WbRecord &w = p.wb_stage;
    w.head = in.head; // the instruction moves on from the latch
    p.result = in.result;
    w.value = p.result;
    write_register(*p.machine, w.head.rd, w.value); // empty records write too; theirs is rd 0
}

Retirement retire(Pipeline &p) {
    const WbRecord &w = p.wb_stage;
    if (!w.head.valid) return Retirement{};
    // Past the recorded entries the trace is all zero.
    TraceEntry expected = p.retired < TRACE_CAPACITY ? p.reference->trace[p.retired] : TraceEntry{};
    p.retired += 1;
    p.result = expected.value;
    bool matches = w.value == expected.value && w.head.pc == expected.pc;
    return Retirement{true, matches, expected.pc, expected.value};
}
