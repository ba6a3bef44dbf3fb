#include "simulation.h"

#include "loader.h"

void simulate_program(LineReader &reader, bool forwarding, Simulation &sim) {
    sim.forwarding = forwarding;
    sim.overfull = !load_hex_file(reader, sim.skipped);
    save_machine(sim.loaded);
    run_reference(sim.reference);
    save_machine(sim.after_reference);
    // The pipeline starts where the reference started: memory as loaded, the
    // registers reset.
    restore_memory(sim.loaded);
    run_pipeline(sim.reference, forwarding, sim.pipeline);
    save_machine(sim.after_pipeline);
}

void write_messages(std::FILE *out, const char *hex_name, const Simulation &sim) {
    if (sim.overfull)
        std::fprintf(out, "file: %s holds more than %d words; the rest is ignored\n", hex_name,
                     MEMORY_SIZE);
    write_reference_messages(out, sim.reference);
    write_pipeline_messages(out, sim.pipeline);
}
