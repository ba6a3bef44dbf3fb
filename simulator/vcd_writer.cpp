/*
 * Writes the pipeline run as a value change dump: a header that declares the variables, the reset
 * levels at time 0, then two time stamps a clock period, one for each edge of clk. model_cycles
 * turns the run's records into the cycles to show, and write_vcd sets the array `now` for each of
 * them. write_changes compares `now` with `before`, the levels last written, so both must live
 * across the whole loop. The register values come from replaying the write-backs in record order.
 */
#include "simulator/vcd_writer.h"

#include "converter/vcd_options.h"
#include "simulator/model_cycles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int PERIOD = 20;     // ns a cycle
constexpr int FIRST_EDGE = 20; // the reset period's rising edge
constexpr int HIGH_TIME = 10;  // clk falls this long after it rises
constexpr int WORD_BITS = 16;  // an instruction word, above each stage value
constexpr int IF_VALUE_BITS = 16, STAGE_VALUE_BITS = 32;

// The order fixes the identifier codes and is used in arithmetic: VAR_IF + k is stage k and VAR_R1
// + k - 1 is register k. IF, ID and EX must therefore stay in StageKind's order.
enum Variable {
    VAR_CLK,
    VAR_RESET,
    VAR_PC,
    VAR_IF,
    VAR_ID,
    VAR_EX,
    VAR_STATE,
    VAR_NCYCLES,
    VAR_R1,
    // Leaves one number for each of r1 to r7. Those after r1 have no enumerator and reach the
    // default case of declared().
    VAR_MEM_LOAD = VAR_R1 + REGISTER_COUNT - 1,
    VAR_MEM_STORE,
    VAR_MEM_ADDRESS,
    VAR_MEM_DATA,
    VARIABLE_COUNT
};

struct Declared {
    const char *name;
    int width;
};

Declared declared(int v) {
    static const char *const registers[] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7"};
    static_assert(sizeof registers / sizeof registers[0] == REGISTER_COUNT - 1, "r1 to r7");
    switch (v) {
    case VAR_CLK: return {"clk", 1};
    case VAR_RESET: return {"reset", 1};
    case VAR_PC: return {"pc", 16};
    case VAR_IF: return {"IF", WORD_BITS + IF_VALUE_BITS};
    case VAR_ID: return {"ID", WORD_BITS + STAGE_VALUE_BITS};
    case VAR_EX: return {"EX", WORD_BITS + STAGE_VALUE_BITS};
    case VAR_STATE: return {"state", 6};
    case VAR_NCYCLES: return {"ncycles", 16};
    case VAR_MEM_LOAD: return {"mem_load", 1};
    case VAR_MEM_STORE: return {"mem_store", 1};
    case VAR_MEM_ADDRESS: return {"mem_address", 16};
    case VAR_MEM_DATA: return {"mem_data", 16};
    default: return {registers[v - VAR_R1], 16};
    }
}

// What a variable holds; `known` false is x.
struct Level {
    bool known;
    std::uint64_t value;
    bool operator!=(const Level &o) const { return known != o.known || value != o.value; }
};

using Levels = Level[VARIABLE_COUNT];

// An identifier code of printable characters, '!' to '~'.
std::string code_of(int v) {
    std::string code;
    // Digits in base 94, the lowest first: 0 is "!", 93 is "~" and 94 takes two characters. The
    // loop runs at least once, so 0 still gets a code.
    do {
        code += static_cast<char>('!' + v % 94);
        v /= 94;
    } while (v > 0);
    return code;
}

void write_level(std::FILE *out, int v, const Level &level) {
    int width = declared(v).width;
    std::string code = code_of(v);
    if (width == 1) {
        // A one-bit change has no blank between value and code; the vector forms below need one.
        std::fprintf(out, "%c%s\n", level.known ? char('0' + (level.value & 1)) : 'x',
                     code.c_str());
        return;
    }
    if (!level.known) {
        std::fprintf(out, "bx %s\n", code.c_str());
        return;
    }
    std::string bits;
    for (int bit = width - 1; bit >= 0; --bit)
        bits += static_cast<char>('0' + ((level.value >> bit) & 1));
    std::size_t first = bits.find('1'); // leading zeros are implied (IEEE 1364)
    // The value 5 becomes 101. A zero has no '1' to find, so one digit is kept, since a vector
    // value cannot be empty.
    bits.erase(0, first == std::string::npos ? bits.size() - 1 : first);
    std::fprintf(out, "b%s %s\n", bits.c_str(), code.c_str());
}

// Writes the variables whose level differs from `before` (all with `all`).
void write_changes(std::FILE *out, const Levels now, Levels before, bool all) {
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
        if (!all && !(now[v] != before[v])) continue;
        write_level(out, v, now[v]);
        before[v] = now[v];
    }
}

std::uint64_t state_code(const char *name) {
    // Takes the codes from the converter's default state names; a name missing there gives 0.
    for (const VcdStateName &state : default_vcd_options(0, 0).states) {
        if (state.name == name) return state.value;
    }
    return 0;
}

// A stage register: the word above the packed value, 0 for an empty stage.
std::uint64_t stage_level(const Expectation &e, StageKind kind, Word word) {
    unsigned packed = stage_value(e, kind, 0, 0);
    if (packed == 0) return 0;
    int value_bits = kind == STAGE_IF ? IF_VALUE_BITS : STAGE_VALUE_BITS;
    // Widened before the shift, because moving a 32-bit value by 32 would be undefined. For IF,
    // word 0x1234 over the packed value 0x0010 gives 0x12340010.
    return static_cast<std::uint64_t>(word & 0xFFFF) << value_bits | packed;
}

} // namespace

void write_vcd(std::FILE *out, const Simulation &sim) {
    std::fprintf(out, "$comment the pipeline model's run%s, one clock period a cycle $end\n",
                 sim.forwarding ? " with forwarding from WB into EX" : "");
    std::fputs("$timescale 1ns $end\n$scope module model $end\n", out);
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
        Declared d = declared(v);
        const char *type = v == VAR_CLK || v == VAR_RESET ? "wire" : "reg";
        if (d.width == 1)
            std::fprintf(out, "$var %s 1 %s %s $end\n", type, code_of(v).c_str(), d.name);
        else
            std::fprintf(out, "$var %s %d %s %s [%d:0] $end\n", type, d.width, code_of(v).c_str(),
                         d.name, d.width - 1);
    }
    std::fputs("$upscope $end\n$enddefinitions $end\n", out);

    std::unique_ptr<ModelCycles> cycles(new ModelCycles); // some ten KiB: off the stack
    ModelCycles &model = *cycles;
    model_cycles(sim.pipeline, true, true, model);
    Levels now{}, before{};
    for (int v = 0; v < VARIABLE_COUNT; ++v)
        now[v] = Level{true, 0};
    // These levels last through the first clock period, since the loop's pass for i = -1 changes
    // nothing but clk.
    now[VAR_RESET].value = 1;
    now[VAR_STATE].value = state_code("RESET");
    now[VAR_MEM_ADDRESS].known = now[VAR_MEM_DATA].known = false;
    for (int k = 1; k < REGISTER_COUNT; ++k)
        now[VAR_R1 + k - 1].value = sim.loaded.registers[k];
    std::fputs("#0\n$dumpvars\n", out);
    write_changes(out, now, before, true);
    std::fputs("$end\n", out);

    Word registers[REGISTER_COUNT] = {};
    for (int k = 1; k < REGISTER_COUNT; ++k)
        registers[k] = sim.loaded.registers[k];
    int written_back = -1; // the last record whose write-back is in `registers`
    long rise = FIRST_EDGE;
    // The reset edge is at 20 and cycle i rises at 40 + 20 * i.
    for (int i = -1; i < model.count; ++i, rise += PERIOD) {
        now[VAR_CLK].value = 1;
        if (i >= 0) {
            const ModelCycle &m = model.cycles[i];
            const CycleRecord &c = sim.pipeline.cycles[m.record];
            // Applies each record's write-back once. A cycle that shares the record of the one
            // before adds nothing, and skipped records are caught up: from 2 to 4, records 3 and 4
            // are applied.
            for (; written_back < m.record; ++written_back)
                write_back(sim.pipeline.cycles[written_back + 1], registers);
            now[VAR_RESET].value = 0;
            now[VAR_PC].value = static_cast<std::uint64_t>(c.if_stage.head.pc) & 0xFFFF;
            const Word words[STAGE_COUNT] = {c.if_stage.head.word, c.id_stage.head.word,
                                             c.ex_stage.head.word};
            for (int k = 0; k < STAGE_COUNT; ++k)
                now[VAR_IF + k].value = stage_level(m.stages[k].shown, StageKind(k), words[k]);
            now[VAR_STATE].value = state_code(m.stop ? "HALT" : "RUN");
            now[VAR_NCYCLES].value = static_cast<std::uint64_t>(m.number);
            for (int k = 1; k < REGISTER_COUNT; ++k)
                now[VAR_R1 + k - 1].value = registers[k] & 0xFFFF;
            // The access takes the memory row, the cycle after its EX.
            const ExRecord &x = c.ex_stage;
            bool load = m.memory && field_op(x.head.word) == OP_LW;
            // A memory cycle that is no load counts as a store, so the two flags are never both
            // set.
            bool store = m.memory && !load;
            now[VAR_MEM_LOAD].value = load;
            now[VAR_MEM_STORE].value = store;
            now[VAR_MEM_ADDRESS] = Level{m.memory, static_cast<std::uint64_t>(x.address) & 0xFFFF};
            now[VAR_MEM_DATA] = Level{m.memory, static_cast<std::uint64_t>(x.result) & 0xFFFF};
        }
        std::fprintf(out, "#%ld\n", rise);
        write_changes(out, now, before, false);
        // Nothing but clk changes between the two edges, so the falling edge writes a single line.
        now[VAR_CLK].value = 0;
        std::fprintf(out, "#%ld\n", rise + HIGH_TIME);
        write_changes(out, now, before, false);
    }
    // The loop has already moved `rise` on by one period, so this stamp gives the last low half of
    // clk its length.
    std::fprintf(out, "#%ld\n", rise); // the last period ends
}
