// One run of a machine-code program on both models, kept whole.
//
// The program is loaded once (the file may be a pipe), run on the reference
// model, put back as loaded and run on the pipeline model. Nothing is written
// on the way: the report, the messages and every other reader work from this
// record afterwards.
#ifndef SIMULATOR_SIMULATION_H
#define SIMULATOR_SIMULATION_H

#include "line_reader.h"
#include "loader.h"
#include "machine.h"
#include "pipeline.h"
#include "reference.h"

#include <cstdio>

struct Simulation {
    bool forwarding;
    bool overfull; // the file held more words than memory; the rest was ignored
    SkippedFields skipped;
    MachineImage loaded;
    ReferenceRun reference;
    MachineImage after_reference;
    PipelineRun pipeline;
    MachineImage after_pipeline;
};

// Loads the machine code that `reader` has from where it stands and runs it.
void simulate_program(LineReader &reader, bool forwarding, Simulation &sim);

// What the run says on standard error, in the order it happened: the
// overfull file, the reference run's range messages, then the pipeline's
// forwarding log and range messages.
void write_messages(std::FILE *out, const char *hex_name, const Simulation &sim);

#endif
