/*
 * Writes the summary as one JSON object, formatted by hand in a fixed member order. write_summary
 * prints the plain members itself and hands the nested parts to helpers that share its stream. A
 * helper that adds a member writes the comma before it, so the text printed before the call must
 * end without one. Causes arrive one at a time through a callback, whose context carries the
 * stream, the listing and whether a separator is due.
 */
#include "simulator/summary.h"

#include "simulator/json.h"
#include "simulator/source_lines.h"
#include "simulator/verdict.h"

#include <memory>

namespace {

// Continues an object whose last member was printed without a comma, such as "instructions" or
// "forwardings".
void write_machine(std::FILE *out, const Machine &machine) {
    std::fputs(",\n", out);
    write_json_machine(out, machine);
}

// A number, or null for a member that does not apply.
void write_number_or_null(std::FILE *out, bool given, int value) {
    if (given)
        std::fprintf(out, "%d", value);
    else
        std::fputs("null", out);
}

// "differences": the registers and memory words the two runs end with
// different values in, and the accesses that went elsewhere.
void write_differences(std::FILE *out, const FinalStateDifferences &d) {
    std::fputs(",\n  \"differences\": {\"registers\": [", out);
    for (int k = 0; k < d.register_count; ++k) {
        const RegisterDifference &r = d.registers[k];
        // The separator goes before every element but the first, so an empty list comes out as [].
        std::fprintf(out, "%s{\"register\": %d, \"reference\": %lu, \"pipeline\": %lu}",
                     k > 0 ? ", " : "", r.reg, json_number(r.reference), json_number(r.pipeline));
    }
    std::fputs("], \"memory\": [", out);
    for (int k = 0; k < d.memory_count; ++k) {
        const MemoryDifference &m = d.memory[k];
        std::fprintf(out, "%s{\"address\": %d, \"reference\": %lu, \"pipeline\": %lu}",
                     k > 0 ? ", " : "", m.address, json_number(m.reference),
                     json_number(m.pipeline));
    }
    std::fputs("], \"accesses\": [", out);
    for (int k = 0; k < d.access_count; ++k) {
        const AccessDifference &a = d.accesses[k];
        // Entries count from 0 in the record and from 1 in the output: entry 0 prints as 1.
        std::fprintf(out, "%s{\"entry\": %d, \"pc\": %d, \"reference\": ", k > 0 ? ", " : "",
                     a.entry + 1, a.pc);
        // A negative reference address becomes null; address 0 is real and is printed as 0.
        write_number_or_null(out, a.reference >= 0, a.reference);
        std::fprintf(out, ", \"pipeline\": %d}", a.pipeline);
    }
    std::fputs("]}", out);
}

// "out_of_range_accesses": one object for each "out of range" message of
// both runs, in the order the messages come: the explanation's accesses.
void write_range_accesses(std::FILE *out, const Explanation &e) {
    std::fputs(",\n  \"out_of_range_accesses\": [", out);
    for (int k = 0; k < e.access_count; ++k) {
        const RangeAccess &a = e.accesses[k];
        std::fprintf(out, "%s\n    {\"run\": \"%s\", \"pc\": %d, \"cycle\": ", k > 0 ? "," : "",
                     a.pipeline ? "pipeline" : "reference", a.pc);
        // Only a pipeline access has a cycle; for the reference run the member is null, whatever
        // row holds.
        write_number_or_null(out, a.pipeline, a.row);
        std::fprintf(out, ", \"address\": %d, \"access\": \"%s\"}", a.address,
                     a.op == OP_SW ? "store" : "load");
    }
    std::fputs(e.access_count > 0 ? "\n  ]" : "]", out);
}

// One cause of the explanation: one object, its members in a fixed order.
struct CauseWriter {
    std::FILE *out;
    bool first;
    const Listing *listing; // null: no "line" members
};

// With a listing: `, "NAME": N`, the source line of `pc`, or null.
void write_line_member(std::FILE *out, const Listing *listing, const char *name, int pc) {
    if (listing == nullptr) return;
    // A negative pc is not looked up, and a line of 0 means none was found: both give null.
    long line = pc >= 0 ? source_line_of(listing, pc) : 0;
    std::fprintf(out, ", \"%s\": ", name);
    write_number_or_null(out, line > 0, static_cast<int>(line));
}

// Called by for_each_cause; the context must be the CauseWriter that write_causes set up, because
// the cast is unchecked.
void write_cause(const Cause &c, void *context) {
    CauseWriter &w = *static_cast<CauseWriter *>(context);
    std::FILE *out = w.out;
    // The first cause gets no comma; clearing the flag also tells write_causes that the list is
    // not empty.
    std::fprintf(out, "%s\n    {\"cycle\": ", w.first ? "" : ",");
    w.first = false;
    write_number_or_null(out, c.cycle > 0, c.cycle);
    std::fputs(", \"pc\": ", out);
    // A pc of 0 is the program's first instruction, so the test is >= 0, whereas a cycle of 0
    // stands for none and is tested with > 0.
    write_number_or_null(out, c.pc >= 0, c.pc);
    write_line_member(out, w.listing, "line", c.pc);
    std::fprintf(out, ", \"kind\": \"%s\", \"register\": ", cause_kind_name(c.kind));
    write_number_or_null(out, c.reg >= 0, c.reg);
    std::fputs(", \"read_cycle\": ", out);
    write_number_or_null(out, c.read_cycle > 0, c.read_cycle);
    std::fputs(", \"writer_pc\": ", out);
    write_number_or_null(out, c.writer_pc >= 0, c.writer_pc);
    write_line_member(out, w.listing, "writer_line", c.writer_pc);
    std::fputs(", \"address\": ", out);
    write_number_or_null(out, c.has_address, c.address);
    std::fprintf(out, ", \"summarised\": %d, \"advice\": ", c.summarised);
    // At most one form of advice is written: a positive between wins, even when forwarding is set
    // too.
    if (c.advice.between > 0)
        std::fprintf(out, "{\"between\": %d}", c.advice.between);
    else if (c.advice.forwarding)
        std::fputs("{\"forwarding\": true}", out);
    else
        std::fputs("null", out);
    std::fputs("}", out);
}

void write_causes(std::FILE *out, const Simulation &sim, const Explanation &explanation,
                  const Listing *listing) {
    std::fputs(",\n  \"causes\": [", out);
    CauseWriter writer{out, true, listing};
    for_each_cause(sim, explanation, write_cause, &writer);
    // The flag is still true when no cause came, which leaves an empty list on one line.
    std::fputs(writer.first ? "]" : "\n  ]", out);
}

} // namespace

void write_summary(std::FILE *out, const char *hex_name, const Simulation &sim,
                   const RunAnalysis &analysis, const Listing *listing) {
    const RunCounts &counts = analysis.counts;
    std::fputs("{\n  \"program\": ", out);
    write_json_string(out, hex_name);
    std::fputs(",\n  \"verdict\": ", out);
    write_json_string(out, verdict_of(sim, analysis).c_str());
    std::fprintf(out, ",\n  \"skipped_fields\": %d,\n  \"load_note\": ", sim.skipped.count);
    // An empty program is not an error here: the note says so, and the rest of the summary is
    // still written.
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
    // 0 stands for no mismatch and must not come out as a cycle number.
    if (counts.first_mismatch_row == 0)
        std::fputs("    \"first_mismatch_cycle\": null,\n", out);
    else
        std::fprintf(out, "    \"first_mismatch_cycle\": %d,\n", counts.first_mismatch_row);
    std::fprintf(out, "    \"forwardings\": %d", counts.forwardings);
    write_machine(out, sim.after_pipeline);
    std::fprintf(out, ",\n    \"agrees\": %s\n  }", json_bool(analysis.agrees));
    std::fprintf(out, ",\n  \"out_of_range\": %d", counts.out_of_range);
    write_differences(out, analysis.differences);
    // Filled from the explanation, so the analysis must have been made with explain for these
    // accesses to appear.
    write_range_accesses(out, analysis.explanation);
    std::fprintf(out, ",\n  \"loaded_words\": %d", sim.loaded.length);
    write_causes(out, sim, analysis.explanation, listing);
    std::fputs("\n}\n", out);
}
