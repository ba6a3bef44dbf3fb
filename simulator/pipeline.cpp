// The clock: runs the stages cycle by cycle and writes the diagram.
#include "pipeline.h"

#include "diagram.h"

namespace {

Pipeline pipeline;

} // namespace

void run_pipeline(std::FILE *out) {
    write_diagram_head(out);
    Pipeline &p = pipeline;
    p = Pipeline{}; // empty latches: the first cycles carry the word 0, writing nothing
    for (;;) {
        stage_if(p);
        stage_id(p);
        stage_ex(p, out);
        stage_wb(p);
        p.cycle += 1;
        // The stopping cycle has done its work (a store, a write-back) but gets no row.
        if (p.cycle >= CYCLE_LIMIT || p.wb_stage.word == HALT_WORD) break;
        write_stage_cells(out, p);
        write_ok_cell(out, retire(p));
        if (p.ex_stage.mem_access) {
            // The memory access takes a numbered row of its own; the stages do not stall.
            p.cycle += 1;
            write_memory_row(out, p.cycle, p.ex_stage);
        }
        p.if_id = p.if_stage;
        p.id_ex = p.id_stage;
        p.ex_wb = p.ex_stage;
    }
    write_diagram_foot(out);
}
