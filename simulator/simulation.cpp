/*
 * Loads a program once and runs the reference before the pipeline, whose run takes the finished
 * reference trace as an input.
 */
#include "simulator/simulation.h"

#include "simulator/loader.h"

void simulate_program(LineReader &reader, bool forwarding, Simulation &sim, bool read_whole) {
    sim.forwarding = forwarding;
    // Cleared even when the file is not read whole, so a reused Simulation keeps no old count.
    sim.beyond = WordsBeyond{};
    sim.overfull =
        !load_hex_file(reader, sim.loaded, sim.skipped, read_whole ? &sim.beyond : nullptr);
    run_models(sim);
}

void run_models(Simulation &sim) {
    sim.after_reference = sim.loaded;
    run_reference(sim.after_reference, sim.reference);
    // The pipeline starts where the reference started: the machine as loaded.
    sim.after_pipeline = sim.loaded;
    run_pipeline(sim.after_pipeline, sim.reference, sim.forwarding, sim.pipeline);
}
