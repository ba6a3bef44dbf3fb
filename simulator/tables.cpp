/*
 * Prints three HTML tables straight to an open stream: the trace of the reference run, the
 * registers and the memory words of a machine. Rows of fixed cells are laid out in a local buffer
 * by helpers that return the position after what they wrote, and write_text sends the stretch up
 * to that position. Headings and decimal cells go to the same stream through stdio, so the calls
 * must stay in the order of the output.
 */
#include "simulator/tables.h"

#include "common/text_layout.h"
#include "simulator/machine.h"

namespace {

constexpr int ROW_WORDS = 16;

// "<td>%04X": a word in the register and memory tables.
char *put_hex_cell(char *p, Word word) { return put_upper_hex(put_text(p, "<td>"), hex(word), 4); }

// The low 16 bits as a two's complement number: 0xFFFF is -1.
int signed_16(Word word) {
    // The mask drops higher bits before the sign test: 0x8000 gives 32768 - 65536 = -32768, while
    // 0x7FFF stays 32767.
    int low = word & RESULT_MASK;
    return low & 0x8000 ? low - 0x10000 : low;
}

// "<tr><td bgcolor=FFFFCC>%d<td>%02X", "<td>%s<td>%d<td>%04X<td>", then the
// address "%04X\n" of a load or store, "<br>\n" for the others.
void write_trace_row(std::FILE *out, int n, const TraceEntry &t) {
    char row[128];
    char *p = put_decimal(put_text(row, "<tr><td bgcolor=FFFFCC>"), n + 1);
    p = put_upper_hex(put_text(p, "<td>"), hex(t.pc), 2);
    p = put_string(put_text(p, "<td>"), opcode_name(t.op));
    p = put_decimal(put_text(p, "<td>"), t.rd);
    p = put_text(put_upper_hex(put_text(p, "<td>"), hex(t.value), 4), "<td>");
    if (accesses_memory(t.op))
        p = put_text(put_upper_hex(p, hex(t.address), 4), "\n");
    else
        p = put_text(p, "<br>\n");
    write_text(out, row, p);
}

} // namespace

void write_trace_table(std::FILE *out, const ReferenceRun &run) {
    std::fputs("<h3>Simulation Results</h3>\n<p><table border>\n"
               "<tr bgcolor=CCCCFF><th>#<th>pc<th>op<th>rd<th>qd<th>addr\n",
               out);
    for (int n = 0; n < run.count; ++n)
        write_trace_row(out, n, run.trace[n]);
    std::fputs("</table>\n", out);
}

void write_registers(std::FILE *out, const Machine &machine) {
    std::fputs("<p><table border>\n<p><tr bgcolor=CCCCFF><th>format", out);
    for (int r = 1; r < REGISTER_COUNT; ++r)
        std::fprintf(out, "<th>r%d", r);
    char row[128];
    char *p = put_text(row, "\n<tr align=center><th>hex");
    for (int r = 1; r < REGISTER_COUNT; ++r)
        p = put_hex_cell(p, machine.registers[r]);
    write_text(out, row, p);
    std::fputs("<tr align=center><th>decimal", out);
    for (int r = 1; r < REGISTER_COUNT; ++r)
        std::fprintf(out, "<td>%d", signed_16(machine.registers[r]));
    std::fputs("\n</table>\n", out);
}

void write_memory(std::FILE *out, const Machine &machine) {
    std::fputs("<p><table border>\n<p><tr bgcolor=CCCCFF><th>addr", out);
    for (int c = 0; c < ROW_WORDS; ++c)
        std::fprintf(out, "<th>%X", c);
    std::fputs("\n", out);
    int column = 0;
    char row[512]; // a row of sixteen cells, laid out whole
    char *p = row;
    for (int j = 0; j < machine.length; ++j) {
        column = j % ROW_WORDS;
        if (column == 0) { // "\n<tr align=center><td bgcolor=FFFFCC>%04X"
            // Sends the row just completed. At j = 0 the position still equals the buffer's start,
            // so the stretch is empty.
            write_text(out, row, p);
            p = put_upper_hex(put_text(row, "\n<tr align=center><td bgcolor=FFFFCC>"), hex(j), 4);
        }
        p = put_hex_cell(p, machine.memory[j]);
        if (column == 7) p = put_text(p, "\n"); // breaks the HTML source, not the row
    }
    write_text(out, row, p);
    // Fills the last row to sixteen cells: 18 words leave column at 1, so 14 blank cells follow.
    for (int c = column; c < ROW_WORDS - 1; ++c)
        std::fputs("<td><br>", out);
    std::fputs("\n</table>\n", out);
}
