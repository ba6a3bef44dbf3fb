#include "summary.h"

#include "final_state.h"
#include "json_string.h"
#include "run_counts.h"

#include <cstdint>

namespace {

const char *json_bool(bool value) { return value ? "true" : "false"; }

// A word as the report's hex cells show it: the 32 bits unsigned.
unsigned long number(Word word) {
    return static_cast<unsigned long>(static_cast<std::uint32_t>(word));
}

void write_numbers(std::FILE *out, const Word *words, int first, int end) {
    std::fputc('[', out);
    for (int k = first; k < end; ++k)
        std::fprintf(out, "%s%lu", k > first ? ", " : "", number(words[k]));
    std::fputc(']', out);
}

void write_machine(std::FILE *out, const MachineImage &machine) {
    std::fputs(",\n    \"registers\": ", out);
    write_numbers(out, machine.registers, 1, REGISTER_COUNT);
    std::fputs(",\n    \"memory\": ", out);
    write_numbers(out, machine.words, 0, machine.length);
}

// "differences": the registers and memory words the two runs end with
// different values in.
void write_differences(std::FILE *out, const FinalStateDifferences &d) {
    std::fputs(",\n  \"differences\": {\"registers\": [", out);
    for (int k = 0; k < d.register_count; ++k) {
        const RegisterDifference &r = d.registers[k];
        std::fprintf(out, "%s{\"register\": %d, \"reference\": %lu, \"pipeline\": %lu}",
                     k > 0 ? ", " : "", r.reg, number(r.reference), number(r.pipeline));
    }
    std::fputs("], \"memory\": [", out);
    for (int k = 0; k < d.memory_count; ++k) {
        const MemoryDifference &m = d.memory[k];
        std::fprintf(out, "%s{\"address\": %d, \"reference\": %lu, \"pipeline\": %lu}",
                     k > 0 ? ", " : "", m.address, number(m.reference), number(m.pipeline));
    }
    std::fputs("]}", out);
}

} // namespace

void write_summary(std::FILE *out, const char *hex_name, const Simulation &sim) {
    RunCounts counts = count_run(sim);
    std::fputs("{\n  \"program\": ", out);
    write_json_string(out, hex_name);
    std::fprintf(out, ",\n  \"skipped_fields\": %d,\n  \"load_note\": ", sim.skipped.count);
    std::fputs(sim.loaded.length == 0 ? "\"the file holds no program\"" : "null", out);
    std::fprintf(out, ",\n  \"forwarding\": %s,\n", json_bool(sim.forwarding));
    std::fprintf(out, "  \"reference\": {\n    \"halted\": %s,\n    \"instructions\": %d",
                 json_bool(sim.reference.halted), sim.reference.count);
    write_machine(out, sim.after_reference);
    std::fputs("\n  }", out);
    std::fprintf(out,
                 ",\n  \"pipeline\": {\n    \"halted\": %s,\n    \"cycles\": %d,\n"
                 "    \"retired\": %d,\n    \"mismatches\": %d,\n",
                 json_bool(sim.pipeline.halted), counts.last_row, counts.retired,
                 counts.mismatches);
    if (counts.first_mismatch_row == 0)
        std::fputs("    \"first_mismatch_cycle\": null,\n", out);
    else
        std::fprintf(out, "    \"first_mismatch_cycle\": %d,\n", counts.first_mismatch_row);
    std::fprintf(out, "    \"forwardings\": %d", counts.forwardings);
    write_machine(out, sim.after_pipeline);
    FinalStateDifferences differences;
    compare_final_state(sim, differences);
    std::fprintf(out, ",\n    \"agrees\": %s\n  }", json_bool(pipeline_agrees(sim, differences)));
    std::fprintf(out, ",\n  \"out_of_range\": %d", counts.out_of_range);
    write_differences(out, differences);
    std::fputs("\n}\n", out);
}
