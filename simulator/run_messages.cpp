/*
 * Turns the records of the two runs into message lines on a stream. Each whole-run writer walks
 * its records once, in order, and the two counters test the same flags, so the counts equal the
 * range lines written. run_messages_text captures the same output in a string.
 */
#include "simulator/run_messages.h"

#include "common/text_layout.h"
#include "simulator/diagram.h"

#include <cstdlib>

void write_messages(std::FILE *out, const char *hex_name, const Simulation &sim) {
    if (sim.overfull)
        std::fprintf(out, "file: %s holds more than %d words; the rest is ignored\n", hex_name,
                     MEMORY_SIZE);
    write_reference_messages(out, sim.reference);
    write_pipeline_messages(out, sim.pipeline);
}

std::string run_messages_text(const char *hex_name, const Simulation &sim) {
    // The writer takes a stream: one in memory, so that no file is made.
    char *bytes = nullptr;
    std::size_t size = 0;
    std::FILE *stream = open_memstream(&bytes, &size);
    // A failed open gives the same empty text as a run without messages.
    if (stream == nullptr) return "";
    write_messages(stream, hex_name, sim);
    // Closing flushes the stream; only then are bytes and size final, so the text is copied
    // afterwards, with its explicit length.
    std::fclose(stream);
    std::string text(bytes, size);
    // The buffer that open_memstream allocated belongs to the caller, and the string holds its own
    // copy.
    std::free(bytes);
    return text;
}

void write_range_message(std::FILE *out, int address) {
    std::fprintf(out, "address %x out of range\n", hex(address));
}

void write_reference_messages(std::FILE *out, const ReferenceRun &run) {
    for (int n = 0; n < run.count; ++n) {
        if (run.out_of_range[n]) write_range_message(out, run.trace[n].address);
    }
}

void write_forwarding_log(std::FILE *out, const CycleRecord &cycle) {
    Forwarded said[2];
    for (int k = 0, n = forwardings_of(cycle, said); k < n; ++k) {
        // The row this cycle writes carries the cycle's number: "(cycle %d) ".
        char line[FORWARDING_LINE_SIZE];
        char *end = put_text(put_decimal(put_text(line, "(cycle "), cycle.number), ") ");
        write_text(out, line, put_forwarding(end, said[k]));
    }
}

void write_pipeline_messages(std::FILE *out, const PipelineRun &run) {
    for (int n = 0; n < run.count; ++n) {
        const CycleRecord &c = run.cycles[n];
        // Within one cycle the forwardings come before the range message.
        write_forwarding_log(out, c);
        if (c.out_of_range) write_range_message(out, c.ex_stage.address);
    }
}

int range_messages(const ReferenceRun &run) {
    int count = 0;
    for (int n = 0; n < run.count; ++n)
        count += run.out_of_range[n];
    return count;
}

int range_messages(const PipelineRun &run) {
    int count = 0;
    for (int n = 0; n < run.count; ++n)
        count += run.cycles[n].out_of_range;
    return count;
}
