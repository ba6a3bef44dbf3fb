/*
 * Puts into words why a pipeline run does not match the reference run. The verdict itself comes
 * from pipeline_agrees; the code after it only looks for a reason, trying the causes in a fixed
 * order: red cells, registers, memory, accesses, halting, and last the number of instructions
 * retired. The first cause found is the one told, with its first recorded difference as the
 * example. When the runs agree, `why` is left as it was.
 */
#include "grader/agreement.h"

#include "common/text_layout.h"
#include "simulator/final_state.h"
#include "simulator/run_counts.h"

#include <cstdint>
#include <cstdio>

namespace {

// A word as the register and memory tables show it.
std::string hex_word(Word word) {
    // The digit writer returns the place after its last digit, which is where the terminator goes.
    char text[16];
    *put_upper_hex(text, hex(word), 4) = '\0';
    return text;
}

// `count` includes the difference already described, so 1 adds nothing, 2 gives "(and 1 more
// difference)" and 3 gives "(and 2 more differences)".
std::string more(int count) {
    if (count <= 1) return "";
    return " (and " + std::to_string(count - 1) +
           (count == 2 ? " more difference)" : " more differences)");
}

} // namespace

bool agreement_of(const Simulation &sim, std::string &why) {
    FinalStateDifferences differences;
    compare_final_state(sim, differences);
    if (pipeline_agrees(sim, differences)) return true;
    RunCounts counts = count_run(sim);
    // Registers and memory are counted together, so a message about a register also tells of wrong
    // memory words: two registers and one word give "(and 2 more differences)".
    int state = differences.register_count + differences.memory_count;
    if (counts.mismatches > 0) {
        why = std::to_string(counts.mismatches) +
              (counts.mismatches == 1 ? " red cell" : " red cells") + " from cycle " +
              std::to_string(counts.first_mismatch_row);
    } else if (differences.register_count > 0) {
        const RegisterDifference &d = differences.registers[0];
        why = "r" + std::to_string(d.reg) + " is " + hex_word(d.pipeline) +
              " after the pipeline, " + hex_word(d.reference) + " after the reference" +
              more(state);
    } else if (differences.memory_count > 0) {
        const MemoryDifference &d = differences.memory[0];
        why = "memory word " + hex_word(d.address) + " is " + hex_word(d.pipeline) +
              " after the pipeline, " + hex_word(d.reference) + " after the reference" +
              more(state);
    } else if (differences.access_count > 0) {
        const AccessDifference &d = differences.accesses[0];
        why = std::string(d.op == OP_SW ? "the store" : "the load") + " at " + hex_word(d.pc) +
              " went to " + std::to_string(d.pipeline) + ", the reference's to " +
              (d.reference < 0 ? std::string("no data word") : std::to_string(d.reference)) +
              more(differences.access_count);
    } else if (sim.pipeline.halted != sim.reference.halted) {
        // Reached only when the two runs differ in halting, so a pipeline that halted means a
        // reference that did not, and the other way round.
        why = sim.pipeline.halted
                  ? "the pipeline halted, the reference never does"
                  : "the pipeline did not halt within " + std::to_string(CYCLE_LIMIT) + " cycles";
    } else {
        why = "the pipeline halted after " + std::to_string(counts.retired) +
              " of the reference's " + std::to_string(sim.reference.count) + " instructions";
    }
    return false;
}
