// One run of a machine-code program on both models, kept whole: the record
// between the model and the writers (simulator/README.md draws the flow).
//
// The program is loaded once (the file may be a pipe); each model runs on a
// copy of the machine as loaded. Nothing is written on the way: the report,
// the messages and every other reader work from this record afterwards.
#ifndef SIMULATOR_SIMULATION_H
#define SIMULATOR_SIMULATION_H

#include "common/line_reader.h"
#include "simulator/loader.h"
#include "simulator/machine.h"
#include "simulator/pipeline.h"
#include "simulator/reference.h"

struct Simulation {
    bool forwarding;
    bool overfull; // the file held more words than memory; the rest was ignored
    SkippedFields skipped;
    WordsBeyond beyond; // the words past memory, when the file was read whole
    Machine loaded; // as the file filled it, registers at their reset values
    ReferenceRun reference;
    Machine after_reference; // a copy of `loaded` as the reference run left it
    PipelineRun pipeline;
    Machine after_pipeline; // a copy of `loaded` as the pipeline run left it
};

// Loads the machine code that `reader` has from where it stands and runs it.
// A Simulation is some hundred KiB: a caller keeps it off the stack (a
// WebAssembly stack cannot hold it), allocated once per run. With
// `read_whole`, a file of more words than memory is read to its end, its
// words past memory counted in `beyond` (a listing is held against them).
void simulate_program(LineReader &reader, bool forwarding, Simulation &sim,
                      bool read_whole = false);

// Runs both models on `sim.loaded` with `sim.forwarding`, as simulate_program
// does once it has loaded the file: for a machine filled another way (the
// explanation's check of its advice, on the program as the student will
// change it).
void run_models(Simulation &sim);

#endif
