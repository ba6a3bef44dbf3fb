#include "simulator/cycles_json.h"

#include "simulator/ex_reads.h"
#include "simulator/json.h"
#include "simulator/source_lines.h"

namespace {

// With a listing: `, "line": N`, the source line of `pc`, or null where no
// word of the listing stands or the stage is empty.
void write_line(std::FILE *out, const Listing *listing, long pc, bool valid) {
    if (listing == nullptr) return;
    long line = valid ? source_line_of(listing, pc) : 0;
    if (line > 0)
        std::fprintf(out, ", \"line\": %ld", line);
    else
        std::fputs(", \"line\": null", out);
}

void write_stage(std::FILE *out, const char *name, const StageHead &s, const Listing *listing) {
    std::fprintf(out,
                 "     \"%s\": {\"valid\": %s, \"pc\": %lu, \"word\": %lu, \"mnemonic\": ", name,
                 json_bool(s.valid), json_number(s.pc), json_number(s.word));
    write_json_string(out, opcode_name(field_op(s.word)));
    std::fprintf(out, ", \"halt\": %s, \"rd\": %d, \"rs1\": %d, \"rs2\": %d", json_bool(s.halt),
                 s.rd, s.rs1, s.rs2);
    write_line(out, listing, s.pc, s.valid);
}

// EX's "reads": of the two source registers it read, those its opcode
// computes with (the opcode facts), as operands a then b.
void write_ex_additions(std::FILE *out, const CycleRecord &c) {
    const Operands &o = c.operands;
    int op = field_op(c.ex_stage.head.word);
    std::fputs(", \"reads\": [", out);
    if (reads_rs1(op)) std::fprintf(out, "%d", o.rs1);
    if (reads_rs2(op)) std::fprintf(out, "%s%d", reads_rs1(op) ? ", " : "", o.rs2);
    std::fprintf(out,
                 "], \"a\": %lu, \"b\": %lu, \"forwarded_a\": %s, \"forwarded_b\": %s, "
                 "\"result\": %lu",
                 json_number(o.a), json_number(o.b), json_bool(o.forwarded_a),
                 json_bool(o.forwarded_b), json_number(c.ex_stage.result));
    // A load or store: its data address (as the report's EX cell shows it)
    // and the word it loaded or stored.
    if (c.ex_stage.head.valid && c.ex_stage.mem_access)
        std::fprintf(out, ", \"address\": %lu, \"data\": %lu", json_number(c.ex_stage.address),
                     json_number(c.ex_stage.result));
    else
        std::fputs(", \"address\": null, \"data\": null", out);
}

void write_ok(std::FILE *out, const Retirement &r) {
    std::fprintf(out, "     \"ok\": {\"compared\": %s, \"red\": %s, ", json_bool(r.valid),
                 json_bool(r.valid && !r.matches));
    if (r.valid)
        std::fprintf(out, "\"shown_pc\": %lu, \"shown_value\": %lu}", json_number(r.pc),
                     json_number(r.value));
    else
        std::fputs("\"shown_pc\": null, \"shown_value\": null}", out);
}

void write_memory_row(std::FILE *out, int row, const CycleRecord &c) {
    const ExRecord &x = c.ex_stage;
    std::fprintf(out,
                 ",\n    {\"row\": %d, \"kind\": \"memory\", \"address\": %lu, \"access\": "
                 "\"%s\", \"value\": %lu, \"in_range\": %s}",
                 row, json_number(x.address), field_op(x.head.word) == OP_LW ? "load" : "store",
                 json_number(x.result), json_bool(!c.out_of_range));
}

void write_trace(std::FILE *out, const ReferenceRun &run, const Listing *listing) {
    std::fputs("    \"trace\": [", out);
    for (int n = 0; n < run.count; ++n) {
        const TraceEntry &t = run.trace[n];
        std::fprintf(out, "%s\n      {\"pc\": %lu, \"mnemonic\": ", n > 0 ? "," : "",
                     json_number(t.pc));
        write_json_string(out, opcode_name(t.op));
        std::fprintf(out, ", \"rd\": %d, \"value\": %lu, \"address\": ", t.rd,
                     json_number(t.value));
        // As the trace table shows it: for a load or store only.
        if (t.op == OP_SW || t.op == OP_LW)
            std::fprintf(out, "%lu", json_number(t.address));
        else
            std::fputs("null", out);
        write_line(out, listing, t.pc, true);
        std::fputs(", \"registers\": ", out);
        write_json_numbers(out, run.registers[n], 1, REGISTER_COUNT);
        std::fputc('}', out);
    }
    std::fputs(run.count > 0 ? "\n    ],\n" : "],\n", out);
}

void write_machine(std::FILE *out, const Machine &machine) {
    write_json_machine(out, machine);
    std::fputs("\n  }", out);
}

// EX's reads that meet WB's write of the same register, forwarded or not;
// then those that were not forwarded, with whether the explanation found
// them harmless (null where it held no reference against that EX).
void write_hazards(std::FILE *out, const CycleRecord &c, const Fault &fault) {
    ExReads reads = ex_reads(c);
    const char *separator = "";
    std::fputs(",\n     \"hazards\": [", out);
    for (int k = 0; k < reads.count; ++k) {
        const ExRead &r = reads.reads[k];
        if (!read_meets_write(c, r.reg)) continue;
        std::fprintf(out, "%s{\"register\": %d, \"operand\": %d, \"forwarded\": %s}", separator,
                     r.reg, r.operand, json_bool(r.forwarded));
        separator = ", ";
    }
    std::fputs("], \"stale_reads\": [", out);
    separator = "";
    for (int k = 0; k < reads.count; ++k) {
        const ExRead &r = reads.reads[k];
        if (!r.hazard) continue;
        const OperandFault &o = fault.operands[r.operand];
        std::fprintf(out, "%s{\"register\": %d, \"harmless\": %s}", separator, r.reg,
                     fault.compared && o.used ? json_bool(o.harmless) : "null");
        separator = ", ";
    }
    std::fputc(']', out);
}

// The diagram's rows. The registers after each cycle are the ones the
// pipeline started with, changed by every write-back so far: WB is the only
// stage that writes them.
void write_rows(std::FILE *out, const Simulation &sim, const Explanation &e,
                const Listing *listing) {
    const PipelineRun &run = sim.pipeline;
    Word registers[REGISTER_COUNT];
    for (int k = 0; k < REGISTER_COUNT; ++k)
        registers[k] = k == 0 ? 0 : sim.loaded.registers[k];
    std::fputs("  \"rows\": [", out);
    for (int n = 0; n < rows_of(run); ++n) {
        const CycleRecord &c = run.cycles[n];
        const IfRecord &f = c.if_stage;
        const IdRecord &d = c.id_stage;
        const ExRecord &x = c.ex_stage;
        const WbRecord &w = c.wb_stage;
        write_back(c, registers);

        std::fprintf(out, "%s\n    {\"row\": %d, \"kind\": \"cycle\",\n", n > 0 ? "," : "",
                     c.number);
        write_stage(out, "IF", f.head, listing);
        std::fputs("},\n", out);
        write_stage(out, "ID", d.head, listing);
        std::fputs("},\n", out);
        write_stage(out, "EX", x.head, listing);
        write_ex_additions(out, c);
        std::fputs("},\n", out);
        write_stage(out, "WB", w.head, listing);
        std::fprintf(out, ", \"value\": %lu},\n", json_number(w.value));
        write_ok(out, c.retired);
        std::fprintf(out, ",\n     \"squashed\": %s, \"registers\": ", json_bool(c.redirected));
        write_json_numbers(out, registers, 1, REGISTER_COUNT);
        write_hazards(out, c, e.faults[n]);
        std::fputc('}', out);
        if (x.mem_access) write_memory_row(out, memory_row_of(c), c);
    }
    std::fputs(rows_of(run) > 0 ? "\n  ],\n" : "],\n", out);
}

} // namespace

void write_cycles(std::FILE *out, const char *hex_name, const Simulation &sim,
                  const RunAnalysis &analysis, const Listing *listing) {
    std::fputs("{\n  \"program\": ", out);
    write_json_string(out, hex_name);
    // loaded_words counts them, as in the summary; loaded_memory holds them.
    std::fprintf(out, ",\n  \"forwarding\": %s,\n  \"loaded_words\": %d,\n  \"loaded_memory\": ",
                 json_bool(sim.forwarding), sim.loaded.length);
    write_json_numbers(out, sim.loaded.memory, 0, sim.loaded.length);
    std::fputs(",\n  \"reference\": {\n", out);
    write_trace(out, sim.reference, listing);
    write_machine(out, sim.after_reference);
    std::fputs(",\n", out);
    write_rows(out, sim, analysis.explanation, listing);
    std::fputs("  \"pipeline\": {\n", out);
    write_machine(out, sim.after_pipeline);
    std::fputs("\n}\n", out);
}
