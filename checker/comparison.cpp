/*
 * Judges each model cycle against the row that rows_of gives it, and records which stages differ
 * and any fault. Stages are tested by masked value, with a second permitted content in a flushing
 * row; for a missing row, the HALT row and the highest count tell why it is missing. The mode must
 * be the one rows_of was made with, because it decides whether halt_row is read as a cycle index
 * or through its count.
 */
#include "checker/comparison.h"

namespace {

// The bits compared of a stage value: pc, halt flag, and the opcode (IF) or
// the three register numbers (ID, EX).
constexpr unsigned IF_BITS = 0xFFF;
constexpr unsigned ID_EX_BITS = 0x777FF8;

// The mask also settles what is empty: the value 7 is empty in ID and EX, where bits 2-0 are
// dropped, but not in IF.
unsigned compared_bits(StageKind kind, unsigned value) {
    return value & (kind == STAGE_IF ? IF_BITS : ID_EX_BITS);
}

bool matches(const Expectation &e, StageKind kind, unsigned value) {
    switch (e.kind) {
    case EXPECT_EMPTY: return compared_bits(kind, value) == 0;
    case EXPECT_BEHIND_HALT: return compared_bits(kind, value) == 0 || stage_halt(value);
    case EXPECT_WORD: break;
    }
    if (stage_pc(value) != e.pc || stage_halt(value) != e.halt) return false;
    if (e.halt) return true;
    if (kind == STAGE_IF) return stage_op(value) == e.op;
    for (int k = 0; k < STAGE_REGISTERS; ++k) {
        if (stage_register(value, k) != e.registers[k]) return false;
    }
    return true;
}

bool halted_before(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                   int i) {
    if (hardware.halt_row < 0) return false;
    // In order, row r is lined up with model cycle index r, so the two indexes compare directly.
    if (mode == ALIGN_ORDER) return hardware.halt_row < i;
    int cycle = hardware_halt_cycle(model, hardware, mode);
    return cycle >= 0 && cycle < model.cycles[i].number;
}

CycleFault missing_fault(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                         int i) {
    if (halted_before(model, hardware, mode, i)) return FAULT_HALTED_BEFORE;
    if (mode == ALIGN_ORDER) return FAULT_TABLE_ENDS;
    // A HALT row not before this cycle, or a higher count, shows that the table goes on: with
    // cycle 6 missing, a highest count of 9 gives FAULT_NO_ROW, while 5 and no HALT row give
    // FAULT_TABLE_ENDS.
    bool later = hardware.halt_row >= 0 ||
                 hardware.highest > static_cast<std::uint64_t>(model.cycles[i].number);
    return later ? FAULT_NO_ROW : FAULT_TABLE_ENDS;
}

} // namespace

bool stage_agrees(const StageExpectation &expected, StageKind kind, const StageReading &reading) {
    if (!reading.known) return false;
    return matches(expected.shown, kind, reading.value) ||
           (expected.flushing && matches(expected.flushed, kind, reading.value));
}

int hardware_halt_cycle(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode) {
    int halt = hardware.halt_row;
    if (halt < 0) return -1;
    if (mode == ALIGN_ORDER) return halt < model.count ? model.cycles[halt].number : -1;
    const HardwareRow &row = hardware.rows[halt];
    return row.count_known && row.count <= MODEL_CYCLE_LIMIT ? static_cast<int>(row.count) : -1;
}

void compare_cycles(const ModelCycles &model, const HardwareCycles &hardware, AlignMode mode,
                    const int rows_of[MODEL_CYCLE_LIMIT], CheckResult &result) {
    result.differing = 0;
    result.first = -1;
    for (int i = 0; i < model.count; ++i) {
        const ModelCycle &m = model.cycles[i];
        CycleCheck &c = result.cycles[i] = CycleCheck{rows_of[i], {}, FAULT_NONE, false};
        if (c.row < 0) {
            c.fault = missing_fault(model, hardware, mode, i);
        } else {
            const HardwareRow &row = hardware.rows[c.row];
            for (int k = 0; k < STAGE_COUNT; ++k) {
                StageKind kind = static_cast<StageKind>(k);
                c.stage_differs[k] = !stage_agrees(m.stages[k], kind, row.stages[k]);
                c.differs = c.differs || c.stage_differs[k];
            }
            if (m.stop && !row.halt) c.fault = FAULT_HALT_LATE;
            if (!m.stop && row.halt) c.fault = FAULT_HALT_EARLY;
        }
        // A misplaced HALT makes the cycle differ even when all the stages agree.
        c.differs = c.differs || c.fault != FAULT_NONE;
        if (!c.differs) continue;
        if (result.first < 0) result.first = i;
        ++result.differing;
    }
}
