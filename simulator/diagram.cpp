/*
 * Prints a pipeline run as an HTML table, one clock cycle after another. Text is built in a local
 * buffer: each put_ helper appends at the place it is given and returns the place after, so calls
 * chain, and write_text then sends the finished span. Within a cycle the order is forwarding rows,
 * stage cells, ok cell, memory row. The ok cell must directly follow the stage cells, because it
 * completes the row they open.
 */
#include "simulator/diagram.h"

#include "common/text_layout.h"

namespace {

constexpr char EMPTY_CELL[] = "<td><br>";
constexpr std::size_t ROW_SIZE = 256; // room for the longest row

// "<tr align=center><td>%d"
char *put_row_start(char *p, int cycle) {
    return put_decimal(put_text(p, "<tr align=center><td>"), cycle);
}

char *put_if_cell(char *p, const IfRecord &f) {
    if (!f.head.valid) return put_text(p, "<TD><BR>");
    p = put_stage_td(p, f.head.pc, f.head.shade);
    // The halt flag is tested before the opcode, so a halt never shows an opcode name.
    return put_string(put_text(p, "<br>"), f.head.halt ? "halt" : opcode_name(f.op)); // "<br>%s"
}

char *put_id_cell(char *p, const IdRecord &d) {
    if (!d.head.valid) return put_text(p, EMPTY_CELL);
    p = put_text(put_stage_td(p, d.head.pc, d.head.shade), "<br>"); // "<br>%d %d %d\n"
    p = put_text(put_decimal(p, d.head.rd), " ");
    p = put_text(put_decimal(p, d.head.rs1), " ");
    // The newline only breaks the HTML source; the same table row goes on with the EX cell.
    return put_text(put_decimal(p, d.head.rs2), "\n");
}

char *put_ex_cell(char *p, const ExRecord &x) {
    if (!x.head.valid) return put_text(p, EMPTY_CELL);
    p = put_text(put_stage_td(p, x.head.pc, x.head.shade), "<br>"); // "<br>%04x"
    // An instruction that accesses memory shows its address here; the value it moves appears in
    // its memory row.
    return put_hex(p, hex(accesses_memory(field_op(x.head.word)) ? x.address : x.result), 4);
}

char *put_wb_cell(char *p, const WbRecord &w) {
    if (!w.head.valid) return put_text(p, EMPTY_CELL);
    p = put_text(put_stage_td(p, w.head.pc, w.head.shade), "<br>"); // "<br>%04x"
    return put_hex(p, hex(w.value), 4);
}

} // namespace

int forwardings_of(const CycleRecord &cycle, Forwarded said[2]) {
    const Operands &o = cycle.operands;
    // n is both the count and the next free slot: with only b forwarded, qb lands in said[0] and 1
    // is returned.
    int n = 0;
    if (o.forwarded_a) said[n++] = Forwarded{"qa", o.a};
    if (o.forwarded_b) said[n++] = Forwarded{"qb", o.b};
    return n;
}

char *put_forwarding(char *p, const Forwarded &f) {
    p = put_text(put_string(p, f.operand), " forwarded: ");
    return put_text(put_hex(p, hex(f.value), 4), "\n");
}

void write_forwarding_rows(std::FILE *out, const CycleRecord &cycle) {
    Forwarded said[2];
    for (int k = 0, n = forwardings_of(cycle, said); k < n; ++k) {
        // "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>%s forwarded: %04x\n"
        char row[FORWARDING_LINE_SIZE * 2];
        char *end = put_text(row, "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>");
        write_text(out, row, put_forwarding(end, said[k]));
    }
}

void write_diagram(std::FILE *out, const PipelineRun &run) {
    std::fputs("<h3>Pipeline Results</h3>\n<p><table border>\n"
               "<tr bgcolor=CCCCFF><th>#<th>IF<th>ID<th>EX<th>WB<th>ok\n",
               out);
    for (int n = 0; n < run.count; ++n) {
        const CycleRecord &c = run.cycles[n];
        write_forwarding_rows(out, c);
        // Tested after the forwarding rows, so the stopping cycle still shows its forwardings but
        // gets no stage cells, ok cell or memory row.
        if (n == rows_of(run)) break; // the stopping cycle
        write_stage_cells(out, c);
        write_ok_cell(out, c.retired);
        if (c.ex_stage.mem_access) write_memory_row(out, memory_row_of(c), c.ex_stage);
    }
    std::fputs("</table>\n", out);
}

char *put_stage_td(char *p, int pc, bool shade) {
    p = shade ? put_text(p, "<td bgcolor=E0E0E0") : put_text(p, "<td");
    // Closes the tag that both branches above leave open.
    return put_hex(put_text(p, " >"), hex(pc), 4); // " >%04x"
}

void write_stage_cells(std::FILE *out, const CycleRecord &cycle) {
    char row[ROW_SIZE];
    char *end = put_row_start(row, cycle.number);
    end = put_if_cell(end, cycle.if_stage);
    end = put_id_cell(end, cycle.id_stage);
    end = put_ex_cell(end, cycle.ex_stage);
    end = put_wb_cell(end, cycle.wb_stage);
    write_text(out, row, end);
}

void write_ok_cell(std::FILE *out, const Retirement &retired) {
    if (!retired.valid) return (void)std::fputs("<td><br>\n", out);
    char cell[ROW_SIZE];
    char *end = retired.matches ? put_text(cell, "<td>") : put_text(cell, "<td bgcolor=FF0000>");
    end = put_text(put_hex(end, hex(retired.pc), 4), "<br>"); // "%04x<br>%04x\n"
    end = put_text(put_hex(end, hex(retired.value), 4), "\n");
    write_text(out, cell, end);
}

void write_memory_row(std::FILE *out, int cycle, const ExRecord &ex) {
    char row[ROW_SIZE];
    // Five columns span IF to ok, beside the number cell.
    char *end = put_text(put_row_start(row, cycle), "<td colspan=5 align=center>");
    // Whatever is not a lw is laid out as a store, so callers pass memory accesses only; ex.result
    // is the word loaded or stored.
    if (field_op(ex.head.word) == OP_LW) { // "qd = %04x from mem[0x%x]\n"
        end = put_text(put_hex(put_text(end, "qd = "), hex(ex.result), 4), " from mem[0x");
        // Width 1 leaves the address unpadded: 10 prints as a, where width 4 gives 000a.
        end = put_text(put_hex(end, hex(ex.address), 1), "]\n");
    } else { // "mem[0x%x] = %04x\n"
        end = put_text(put_hex(put_text(end, "mem[0x"), hex(ex.address), 1), "] = ");
        end = put_text(put_hex(end, hex(ex.result), 4), "\n");
    }
    write_text(out, row, end);
}
