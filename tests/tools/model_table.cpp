/*
 * Turns a pipeline run into table text in two steps. rows_from_model has model_cycles fill the
 * cycle records and makes a row of strings from each; table_text puts the header and the RESET row
 * in front and an undriven line before each row. Both steps should get the same TableForm: the
 * first uses its wait and flush settings, the second its column flags, and with_state matters to
 * both.
 */
#include "tests/tools/model_table.h"

#include "simulator/model_cycles.h"

#include <cstdio>
#include <memory>

namespace {

constexpr unsigned ID_EX_OPCODE = 7; // what a design may carry in bits 2-0 of ID and EX
constexpr unsigned FROZEN_PC = 0xAB; // a word behind the halt: any pc, the halt flag

// The shift binds tighter than the or, so the frozen word is 0xAB0 with HALT_FLAG set in it.
unsigned value_of(const Expectation &e, StageKind kind) {
    return stage_value(e, kind, ID_EX_OPCODE, FROZEN_PC << 4 | HALT_FLAG);
}

// `digits` is a minimum: short values get leading zeros, longer ones are not cut.
std::string hex(unsigned value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// The state's six-bit code, then its name.
std::string state_field(const std::string &state) {
    if (state == "RESET") return "000001" + state;
    if (state == "HALT") return "000100" + state;
    return "000010" + state;
}

std::string line(const std::string &time, const std::string stages[3], const std::string &state,
                 const std::string &count, const TableForm &form) {
    // Right-aligns the time in five columns, so "50" gets three spaces. The size test keeps the
    // unsigned subtraction from wrapping on longer times.
    std::string text = std::string(time.size() < 5 ? 5 - time.size() : 0, ' ') + time +
                       "> 0 0 = " + stages[0] + " " + stages[1] + " " + stages[2];
    if (form.with_state) text += " " + state_field(state);
    if (form.with_ncycles) text += " " + count;
    return text + "\n";
}

} // namespace

// Four zeros and eight digits make twelve characters, as wide as the undriven fields in
// table_text.
std::string stage_field(unsigned value) { return "0000" + hex(value, 8); }

std::vector<TableRow> rows_from_model(const PipelineRun &run, const TableForm &form) {
    std::unique_ptr<ModelCycles> held(new ModelCycles); // large: off the stack, one a call
    ModelCycles &model = *held;
    model_cycles(run, form.memory_wait, form.with_state, model);
    std::vector<TableRow> rows;
    for (int i = 0; i < model.count; ++i) {
        const ModelCycle &m = model.cycles[i];
        TableRow row;
        // With the wait, the model's own cycle number sets time and count; without it, rows are
        // simply numbered from 1, so the first stands at 50 with count 0001.
        int cycle = form.memory_wait ? m.number : i + 1;
        row.time = std::to_string(30 + 20 * cycle);
        for (int k = 0; k < 3; ++k) {
            const StageExpectation &s = m.stages[k];
            const Expectation &e = form.flushed_words && s.flushing ? s.flushed : s.shown;
            row.stages[k] = stage_field(value_of(e, static_cast<StageKind>(k)));
        }
        row.state = m.stop ? "HALT" : "RUN";
        row.count = hex(static_cast<unsigned>(cycle), 4);
        rows.push_back(row);
    }
    return rows;
}

std::string table_text(const std::vector<TableRow> &rows, const TableForm &form) {
    std::string text = "% written from the pipeline model's records by model-table\n"
                       "% outputs sampled on the falling clock edges 30, 50, 70, ...\n"
                       "INPUTS clk reset;\n"
                       "OUTPUTS IF ID EX";
    if (form.with_state) text += " state";
    if (form.with_ncycles) text += " ncycles";
    text += ";\nPATTERN\n";
    const std::string zeros[3] = {stage_field(0), stage_field(0), stage_field(0)};
    text += line("30", zeros, "RESET", "0000", form);
    const std::string undriven[3] = {"XXXXXXXXXXXX", "XXXXXXXXXXXX", "XXXXXXXXXXXX"};
    for (const TableRow &row : rows) {
        // Eight before the row's time falls between grid points: 42 for the row at 50. std::stoi
        // throws if the time is not a number.
        text += line(std::to_string(std::stoi(row.time) - 8), undriven, "RUN", "XXXX", form);
        text += line(row.time, row.stages, row.state, row.count, form);
    }
    return text;
}
