/*
 * Turns the records of a pipeline run into the contents expected of the IF, ID and EX stage
 * registers. model_cycles walks the rows in order and cycle_of builds each one from the three
 * stage records; stage_value then packs a single expectation into the bits of a register.
 */
#include "simulator/model_cycles.h"

#include <cstring>

namespace {

Expectation nothing(bool behind_halt) {
    Expectation e;
    std::memset(&e, 0, sizeof e);
    // An invalid record that still carries the halt flag is a word behind the halt, not a plain
    // bubble.
    e.kind = behind_halt ? EXPECT_BEHIND_HALT : EXPECT_EMPTY;
    return e;
}

Expectation word(int pc, bool halt) {
    Expectation e = nothing(false);
    e.kind = EXPECT_WORD;
    e.pc = static_cast<unsigned>(pc) & 0xFF;
    e.halt = halt;
    return e;
}

Expectation of_fetch(const IfRecord &f) {
    if (!f.head.valid) return nothing(f.head.halt);
    Expectation e = word(f.head.pc, f.head.halt);
    e.op = f.op & 7; // the stage register's three bits
    return e;
}

Expectation of_decode(const IdRecord &d) {
    if (!d.head.valid) return nothing(d.head.halt);
    Expectation e = word(d.head.pc, d.head.halt);
    e.registers[0] = d.head.rd;
    e.registers[1] = d.head.rs1;
    e.registers[2] = d.head.rs2;
    return e;
}

Expectation of_execute(const CycleRecord &c) {
    const ExRecord &x = c.ex_stage;
    if (!x.head.valid) return nothing(x.head.halt);
    Expectation e = word(x.head.pc, x.head.word == HALT_WORD);
    e.registers[0] = x.head.rd;
    // The sources come from the operands EX recorded, the destination from the stage's own head.
    e.registers[1] = c.operands.rs1;
    e.registers[2] = c.operands.rs2;
    return e;
}

ModelCycle cycle_of(const PipelineRun &run, int n) {
    const CycleRecord &c = run.cycles[n];
    ModelCycle m;
    // Zeroing leaves flushing false and the flushed expectations EXPECT_EMPTY, the enumerator 0,
    // when nothing was redirected.
    std::memset(&m, 0, sizeof m);
    m.number = c.number;
    m.record = n;
    m.stages[STAGE_IF].shown = of_fetch(c.if_stage);
    m.stages[STAGE_ID].shown = of_decode(c.id_stage);
    m.stages[STAGE_EX].shown = of_execute(c);
    if (c.redirected) {
        m.stages[STAGE_IF].flushing = m.stages[STAGE_ID].flushing = true;
        m.stages[STAGE_IF].flushed = of_fetch(c.fetched);
        m.stages[STAGE_ID].flushed = of_decode(c.decoded);
    }
    return m;
}

} // namespace

unsigned stage_value(const Expectation &e, StageKind kind, unsigned filler, unsigned behind_halt) {
    switch (e.kind) {
    case EXPECT_EMPTY: return 0;
    case EXPECT_BEHIND_HALT: return behind_halt;
    case EXPECT_WORD: break;
    }
    // Not halted, pc 5 with registers 1, 2, 3 gives 0x321050 before the filler: pc in bits 4 to
    // 11, then four bits per register from bit 12.
    unsigned v = e.pc << 4 | (e.halt ? HALT_FLAG : 0);
    if (kind == STAGE_IF) return v | static_cast<unsigned>(e.op);
    if (e.halt) return v | filler;
    for (int k = 0; k < STAGE_REGISTERS; ++k)
        v |= static_cast<unsigned>(e.registers[k]) << (12 + 4 * k);
    return v | filler;
}

void model_cycles(const PipelineRun &run, bool memory_rows, bool with_stop, ModelCycles &model) {
    model.count = 0;
    model.halted = run.halted;
    int rows = rows_of(run); // the last record is the stopping cycle
    for (int n = 0; n < rows; ++n) {
        ModelCycle &m = model.cycles[model.count++] = cycle_of(run, n);
        if (memory_rows && run.cycles[n].ex_stage.mem_access) {
            // The copy keeps the same record index, so a load in cycle 7 yields rows 7 and 8 that
            // both lead back to one CycleRecord.
            ModelCycle &held = model.cycles[model.count++] = m;
            held.number = memory_row_of(run.cycles[n]);
            held.memory = true;
        }
    }
    if (with_stop && run.halted) {
        // rows is the index of the stopping record, which the loop above left out.
        ModelCycle &m = model.cycles[model.count++] = cycle_of(run, rows);
        m.stop = true;
    }
}
