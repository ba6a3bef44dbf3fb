#include "simulation.h"

#include "loader.h"

void simulate_program(LineReader &reader, bool forwarding, Simulation &sim) {
    sim.forwarding = forwarding;
    sim.overfull = !load_hex_file(reader, sim.loaded);
    sim.after_reference = sim.loaded;
    run_reference(sim.after_reference, sim.reference);
    // The pipeline starts where the reference started: the machine as loaded.
    sim.after_pipeline = sim.loaded;
    run_pipeline(sim.after_pipeline, sim.reference, forwarding, sim.pipeline);
}

void write_messages(std::FILE *out, const char *hex_name, const Simulation &sim) {
    if (sim.overfull)
        std::fprintf(out, "file: %s holds more than %d words; the rest is ignored\n", hex_name,
                     MEMORY_SIZE);
    write_reference_messages(out, sim.reference);
    write_pipeline_messages(out, sim.pipeline);
}
