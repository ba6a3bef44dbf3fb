/*
 * Puts a finished check into words, for standard output and for the page. Stage texts have one
 * form for model and hardware, a pc followed by halt, mnemonic or registers, so that the two sides
 * can be read against each other. difference_text joins the stages, the fault and the skipped rows
 * of one cycle; verdict_line uses it for the first difference and write_verdict for the later
 * ones. Which cycles differ is not decided here but taken from CheckResult, whose cycles share
 * their index with the model's.
 */
#include "checker/messages.h"

#include "common/isa.h"
#include "simulator/source_lines.h"
#include "common/text_layout.h"

namespace {

const char *const STAGE_NAMES[STAGE_COUNT] = {"IF", "ID", "EX"};

// "%04x", then " (line %ld)" where the listing has the pc's source line.
std::string pc_text(unsigned pc, const Listing *listing) {
    char text[16];
    *put_hex(text, pc, 4) = '\0'; // "%04x"
    long line = source_line_of(listing, pc);
    if (line == 0) return text;
    return std::string(text) + " (line " + std::to_string(line) + ")";
    return text;
}

std::string registers_text(int a, int b, int c) {
    char text[32];
    std::snprintf(text, sizeof text, " %d %d %d", a, b, c);
    return text;
}

// The text for a halt or missing-row fault in model cycle i, or an empty string for FAULT_NONE,
// which lets difference_text leave the part out.
std::string fault_text(const CheckContext &check, CycleFault fault, int i) {
    const ModelCycles &model = *check.model;
    int halt = hardware_halt_cycle(model, *check.hardware, check.mode);
    switch (fault) {
    case FAULT_NONE: break;
    case FAULT_NO_ROW: return "no row with ncycles " + std::to_string(model.cycles[i].number);
    case FAULT_TABLE_ENDS: return "the table ends first";
    case FAULT_HALTED_BEFORE:
        // A negative halt cycle means there is no number to name, so the sentence goes without
        // one.
        return halt >= 0 ? "the hardware halted at cycle " + std::to_string(halt)
                         : "the hardware halted before";
    case FAULT_HALT_EARLY:
        // A halted model ends with its halt cycle, so the last entry gives the number; this needs
        // count to be at least 1.
        return model.halted ? "hardware HALT early, the model halts at cycle " +
                                  std::to_string(model.cycles[model.count - 1].number)
                            : "hardware HALT early, the model runs to its limit";
    case FAULT_HALT_LATE: return "hardware HALT late, the model halts here";
    }
    return "";
}

// In order: the rows skipped as stalls before the row compared, one of
// which may be the fault: "rows skipped as stalls: time 110", "...: times
// 110, 130 and 150", "...: times 110, 130, 150, 170 and 3 more". Empty when
// none was.
std::string skipped_text(const SkippedStalls &skipped) {
    if (skipped.count == 0) return "";
    std::string text = skipped.count == 1 ? "rows skipped as stalls: time "
                                          : "rows skipped as stalls: times ";
    int named = skipped.count < SKIPPED_TIMES_NAMED ? skipped.count : SKIPPED_TIMES_NAMED;
    int more = skipped.count - named;
    for (int k = 0; k < named; ++k) {
        // The last name takes "and" only when no remainder follows. For three times, all named, k
        // = 1 adds a comma and k = 2 adds "and"; with a remainder, the "and" belongs to the "more"
        // part.
        if (k > 0) text += k + 1 == named && more == 0 ? " and " : ", ";
        text += skipped.times[k];
    }
    if (more > 0) text += " and " + std::to_string(more) + " more";
    return text;
}

} // namespace

std::string shown_text(const StageExpectation &e, StageKind kind, const Listing *listing) {
    const Expectation &s = e.shown;
    // Both an empty stage and one behind the halt word read "empty" here; alternative_text adds
    // the "halt" that tells the second apart.
    if (s.kind != EXPECT_WORD) return "empty";
    std::string pc = pc_text(s.pc, listing);
    if (s.halt) return pc + " halt";
    if (kind == STAGE_IF) return pc + " " + opcode_name(s.op);
    return pc + registers_text(s.registers[0], s.registers[1], s.registers[2]);
}

std::string alternative_text(const StageExpectation &e, StageKind kind, const Listing *listing) {
    if (e.shown.kind == EXPECT_BEHIND_HALT) return "halt";
    if (!e.flushing || e.flushed.kind == EXPECT_EMPTY) return "";
    // The flushed word is wrapped as a shown one, with no flushing of its own, so that shown_text
    // formats both alternatives alike.
    StageExpectation flushed{e.flushed, false, {}};
    return e.flushed.kind == EXPECT_BEHIND_HALT ? "halt" : shown_text(flushed, kind, listing);
}

std::string stage_expectation_text(const StageExpectation &e, StageKind kind,
                                   const Listing *listing) {
    std::string alternative = alternative_text(e, kind, listing);
    return shown_text(e, kind, listing) + (alternative.empty() ? "" : " or " + alternative);
}

std::string reading_text(const StageReading &reading, StageKind kind, const Listing *listing) {
    // The value of an unknown reading is set to 0, so this test must come before the one for
    // empty, or an X would be reported as an empty stage.
    if (!reading.known) return "X";
    unsigned v = reading.value;
    if (v == 0) return "empty";
    std::string pc = pc_text(stage_pc(v), listing);
    if (stage_halt(v)) return pc + " halt";
    if (kind == STAGE_IF) return pc + " " + opcode_name(stage_op(v));
    return pc + registers_text(stage_register(v, 0), stage_register(v, 1), stage_register(v, 2));
}

std::string difference_text(const CheckContext &check, int i) {
    const CycleCheck &c = check.result->cycles[i];
    const ModelCycle &m = check.model->cycles[i];
    std::string text;
    // Puts "; " only between parts that have text, so an empty fault or skipped text leaves no
    // stray separator.
    auto add = [&text](const std::string &part) {
        if (!part.empty()) text += (text.empty() ? "" : "; ") + part;
    };
    for (int k = 0; k < STAGE_COUNT; ++k) {
        if (!c.stage_differs[k]) continue;
        StageKind kind = static_cast<StageKind>(k);
        // A stage marked as differing must have a row: c.row is used as an index here without a
        // test.
        add(std::string(STAGE_NAMES[k]) + " model " +
            stage_expectation_text(m.stages[k], kind, check.listing) + ", hardware " +
            reading_text(check.hardware->rows[c.row].stages[k], kind, check.listing));
    }
    if (c.fault != FAULT_NONE) add(fault_text(check, c.fault, i));
    // The skipped list is indexed by row, like rows itself, so a cycle without a row has none to
    // show.
    if (check.mode == ALIGN_ORDER && c.row >= 0) add(skipped_text(check.hardware->skipped[c.row]));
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
    // The notes qualify the verdict, "same" included: a run can agree in all its stages while its
    // halt was never compared.
    if (!check.halt_checked) notes = "halt not checked: no state column";
    if (!model.halted)
        notes += std::string(notes.empty() ? "" : "; ") + "the model reached its " +
                 std::to_string(CYCLE_LIMIT) + "-cycle limit";
    if (!notes.empty()) notes = " (" + notes + ")";
    std::string cycles = std::to_string(model.count) + " cycles" + notes;
    // A negative first means no cycle differs; otherwise it is an index into the cycles, not a
    // cycle number.
    if (result.first < 0) return "same: " + cycles;
    return "differs: " + std::to_string(result.differing) + " of " + cycles + "; first at " +
           cycle_name(check, result.first) + ": " + difference_text(check, result.first);
}

void write_verdict(std::FILE *out, const CheckContext &check) {
    std::fprintf(out, "%s\n", verdict_line(check).c_str());
    const CheckResult &result = *check.result;
    if (result.first < 0) return;
    // Consecutive cycles without a row that say the same (the rows missing
    // after an early HALT) are one line, "cycles 22-56 (no row): ...": one
    // line against the limit, each cycle still a difference.
    int lines = 0, covered = 0;
    const int count = check.model->count;
    for (int i = result.first + 1; i < count; ++i) {
        if (!result.cycles[i].differs) continue;
        // The limit is tested only once another differing cycle has turned up, so leaving here
        // means there is something for the final count.
        if (lines == FURTHER_LINE_LIMIT) break;
        std::string text = difference_text(check, i);
        int last = i;
        if (result.cycles[i].row < 0) {
            // The run grows only while the whole text stays equal. "the table ends first" merges
            // over many cycles, but "no row with ncycles 7" names its own cycle, so a neighbour
            // with another number gets its own line.
            while (last + 1 < count && result.cycles[last + 1].differs &&
                   result.cycles[last + 1].row < 0 && difference_text(check, last + 1) == text)
                ++last;
        }
        if (last == i)
            std::fprintf(out, "%s: %s\n", cycle_name(check, i).c_str(), text.c_str());
        else
            std::fprintf(out, "cycles %d-%d (no row): %s\n", check.model->cycles[i].number,
                         check.model->cycles[last].number, text.c_str());
        covered += last - i + 1;
        ++lines;
        i = last;
    }
    // The 1 is the first difference, already in the verdict line. With 30 differing cycles and 20
    // further lines of one cycle each, 30 - 1 - 20 leaves "and 9 more"; a merged line counts all
    // its cycles.
    int rest = result.differing - 1 - covered;
    if (rest > 0) std::fprintf(out, "and %d more\n", rest);
}
