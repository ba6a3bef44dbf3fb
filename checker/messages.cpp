#include "messages.h"

#include "isa.h"
#include "text_layout.h"

namespace {

const char *const STAGE_NAMES[STAGE_COUNT] = {"IF", "ID", "EX"};

std::string pc_text(unsigned pc) {
    char text[16];
    *put_hex(text, pc, 4) = '\0'; // "%04x"
    return text;
}

std::string registers_text(int a, int b, int c) {
    char text[32];
    std::snprintf(text, sizeof text, " %d %d %d", a, b, c);
    return text;
}

std::string fault_text(const CheckContext &check, CycleFault fault, int i) {
    const ModelCycles &model = *check.model;
    int halt = hardware_halt_cycle(model, *check.hardware, check.mode);
    switch (fault) {
    case FAULT_NONE: break;
    case FAULT_NO_ROW: return "no row with ncycles " + std::to_string(model.cycles[i].number);
    case FAULT_TABLE_ENDS: return "the table ends first";
    case FAULT_HALTED_BEFORE:
        return halt >= 0 ? "the hardware halted at cycle " + std::to_string(halt)
                         : "the hardware halted before";
    case FAULT_HALT_EARLY:
        return model.halted ? "hardware HALT early, the model halts at cycle " +
                                  std::to_string(model.cycles[model.count - 1].number)
                            : "hardware HALT early, the model runs to its limit";
    case FAULT_HALT_LATE: return "hardware HALT late, the model halts here";
    }
    return "";
}

} // namespace

std::string shown_text(const StageExpectation &e, StageKind kind) {
    const Expectation &s = e.shown;
    if (s.kind != EXPECT_WORD) return "empty";
    if (s.halt) return pc_text(s.pc) + " halt";
    if (kind == STAGE_IF) return pc_text(s.pc) + " " + opcode_name(s.op);
    return pc_text(s.pc) + registers_text(s.registers[0], s.registers[1], s.registers[2]);
}

std::string alternative_text(const StageExpectation &e, StageKind kind) {
    if (e.shown.kind == EXPECT_BEHIND_HALT) return "halt";
    if (!e.flushing || e.flushed.kind == EXPECT_EMPTY) return "";
    StageExpectation flushed{e.flushed, false, {}};
    return e.flushed.kind == EXPECT_BEHIND_HALT ? "halt" : shown_text(flushed, kind);
}

std::string stage_expectation_text(const StageExpectation &e, StageKind kind) {
    std::string alternative = alternative_text(e, kind);
    return shown_text(e, kind) + (alternative.empty() ? "" : " or " + alternative);
}

std::string reading_text(const StageReading &reading, StageKind kind) {
    if (!reading.known) return "X";
    unsigned v = reading.value;
    if (v == 0) return "empty";
    if (stage_halt(v)) return pc_text(stage_pc(v)) + " halt";
    if (kind == STAGE_IF) return pc_text(stage_pc(v)) + " " + opcode_name(stage_op(v));
    return pc_text(stage_pc(v)) +
           registers_text(stage_register(v, 0), stage_register(v, 1), stage_register(v, 2));
}

std::string difference_text(const CheckContext &check, int i) {
    const CycleCheck &c = check.result->cycles[i];
    const ModelCycle &m = check.model->cycles[i];
    std::string text;
    auto add = [&text](const std::string &part) { text += (text.empty() ? "" : "; ") + part; };
    for (int k = 0; k < STAGE_COUNT; ++k) {
        if (!c.stage_differs[k]) continue;
        StageKind kind = static_cast<StageKind>(k);
        add(std::string(STAGE_NAMES[k]) + " model " + stage_expectation_text(m.stages[k], kind) +
            ", hardware " + reading_text(check.hardware->rows[c.row].stages[k], kind));
    }
    if (c.fault != FAULT_NONE) add(fault_text(check, c.fault, i));
    return text;
}

std::string cycle_name(const CheckContext &check, int i) {
    const CycleCheck &c = check.result->cycles[i];
    std::string name = "cycle " + std::to_string(check.model->cycles[i].number);
    if (c.row < 0) return name + " (no row)";
    return name + " (time " + check.hardware->rows[c.row].time + ")";
}

std::string verdict_line(const CheckContext &check) {
    const ModelCycles &model = *check.model;
    const CheckResult &result = *check.result;
    std::string notes;
    if (!check.halt_checked) notes = "halt not checked: no state column";
    if (!model.halted)
        notes += std::string(notes.empty() ? "" : "; ") + "the model reached its " +
                 std::to_string(CYCLE_LIMIT) + "-cycle limit";
    if (!notes.empty()) notes = " (" + notes + ")";
    std::string cycles = std::to_string(model.count) + " cycles" + notes;
    if (result.first < 0) return "same: " + cycles;
    return "differs: " + std::to_string(result.differing) + " of " + cycles + "; first at " +
           cycle_name(check, result.first) + ": " + difference_text(check, result.first);
}

void write_verdict(std::FILE *out, const CheckContext &check) {
    std::fprintf(out, "%s\n", verdict_line(check).c_str());
    const CheckResult &result = *check.result;
    if (result.first < 0) return;
    int written = 0;
    for (int i = result.first + 1; i < check.model->count; ++i) {
        if (!result.cycles[i].differs) continue;
        if (written == FURTHER_LINE_LIMIT) break;
        std::fprintf(out, "%s: %s\n", cycle_name(check, i).c_str(),
                     difference_text(check, i).c_str());
        ++written;
    }
    int rest = result.differing - 1 - written;
    if (rest > 0) std::fprintf(out, "and %d more\n", rest);
}
