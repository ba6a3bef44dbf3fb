#include "agreement.h"

#include "run_counts.h"

#include <cstdint>
#include <cstdio>

namespace {

std::string hex_word(Word word) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(word)));
    return text;
}

} // namespace

bool pipeline_agrees(const Simulation &sim, std::string &why) {
    RunCounts counts = count_run(sim);
    if (counts.mismatches > 0) {
        why = std::to_string(counts.mismatches) +
              (counts.mismatches == 1 ? " red cell" : " red cells") + " from cycle " +
              std::to_string(counts.first_mismatch_row);
        return false;
    }
    if (sim.pipeline.halted != sim.reference.halted) {
        why = sim.pipeline.halted ? "the pipeline halts, the reference never does"
                                  : "the pipeline never halts";
        return false;
    }
    const MachineImage &want = sim.after_reference, &got = sim.after_pipeline;
    for (int r = 1; r < REGISTER_COUNT; ++r) {
        if (want.registers[r] == got.registers[r]) continue;
        why = "r" + std::to_string(r) + " is " + hex_word(got.registers[r]) +
              " after the pipeline, " + hex_word(want.registers[r]) + " after the reference";
        return false;
    }
    int length = want.length > got.length ? want.length : got.length;
    for (int a = 0; a < length; ++a) {
        if (want.words[a] == got.words[a]) continue;
        why = "memory word " + hex_word(a) + " is " + hex_word(got.words[a]) +
              " after the pipeline, " + hex_word(want.words[a]) + " after the reference";
        return false;
    }
    return true;
}
