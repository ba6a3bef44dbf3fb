// What a run says on standard error, read from its records: the file that
// held more words than memory, the addresses out of range and, with
// forwarding, each forwarding.
#ifndef SIMULATOR_RUN_MESSAGES_H
#define SIMULATOR_RUN_MESSAGES_H

#include "simulator/simulation.h"

#include <cstdio>
#include <string>

// The messages of the whole run, in the order it made them: the overfull
// file, the reference run's range messages, then the pipeline's forwarding
// log and range messages.
void write_messages(std::FILE *out, const char *hex_name, const Simulation &sim);

// What write_messages writes, as text ("" when there is no room for it).
std::string run_messages_text(const char *hex_name, const Simulation &sim);

// "address %x out of range\n".
void write_range_message(std::FILE *out, int address);

// The range messages of the reference run, in the order the instructions ran.
void write_reference_messages(std::FILE *out, const ReferenceRun &run);

// "(cycle %d) qa forwarded: %04x\n", then the same for qb, for each operand
// the cycle forwarded.
void write_forwarding_log(std::FILE *out, const CycleRecord &cycle);

// The forwarding log and the range messages of the pipeline run, in the
// order the cycles made them.
void write_pipeline_messages(std::FILE *out, const PipelineRun &run);

// How many range messages each run's writer writes.
int range_messages(const ReferenceRun &run);
int range_messages(const PipelineRun &run);

#endif
