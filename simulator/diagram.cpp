#include "diagram.h"

namespace {

constexpr char EMPTY_CELL[] = "<td><br>";

unsigned hex(Word word) { return static_cast<unsigned>(word); }

bool accesses_memory(Word word) {
    int op = field_op(word);
    return op == OP_SW || op == OP_LW;
}

void write_row_start(std::FILE *out, int cycle) {
    std::fprintf(out, "<tr align=center><td>%d", cycle);
}

void write_if_cell(std::FILE *out, const IfRecord &f) {
    if (!f.valid) return (void)std::fputs("<TD><BR>", out);
    stage_td(out, f.pc, f.shade);
    std::fprintf(out, "<br>%s", f.halt ? "halt" : mnemonic(f.op));
}

void write_id_cell(std::FILE *out, const IdRecord &d) {
    if (!d.valid) return (void)std::fputs(EMPTY_CELL, out);
    stage_td(out, d.pc, d.shade);
    std::fprintf(out, "<br>%d %d %d\n", d.rd, d.rs1, d.rs2);
}

void write_ex_cell(std::FILE *out, const ExRecord &x) {
    if (!x.valid) return (void)std::fputs(EMPTY_CELL, out);
    stage_td(out, x.pc, x.shade);
    std::fprintf(out, "<br>%04x", hex(accesses_memory(x.word) ? x.address : x.result));
}

void write_wb_cell(std::FILE *out, const WbRecord &w) {
    if (!w.valid) return (void)std::fputs(EMPTY_CELL, out);
    stage_td(out, w.pc, w.shade);
    std::fprintf(out, "<br>%04x", hex(w.value));
}

} // namespace

void write_diagram_head(std::FILE *out) {
    std::fputs("<h3>Pipeline Results</h3>\n<p><table border>\n"
               "<tr bgcolor=CCCCFF><th>#<th>IF<th>ID<th>EX<th>WB<th>ok\n",
               out);
}

void write_diagram_foot(std::FILE *out) { std::fputs("</table>\n", out); }

void stage_td(std::FILE *out, int pc, bool shade) {
    std::fputs(shade ? "<td bgcolor=E0E0E0" : "<td", out);
    std::fprintf(out, " >%04x", hex(pc));
}

void write_stage_cells(std::FILE *out, const Pipeline &p) {
    write_row_start(out, p.cycle);
    write_if_cell(out, p.if_stage);
    write_id_cell(out, p.id_stage);
    write_ex_cell(out, p.ex_stage);
    write_wb_cell(out, p.wb_stage);
}

void write_ok_cell(std::FILE *out, const Retirement &retired) {
    if (!retired.valid) return (void)std::fputs("<td><br>\n", out);
    std::fputs(retired.matches ? "<td>" : "<td bgcolor=FF0000>", out);
    std::fprintf(out, "%04x<br>%04x\n", hex(retired.pc), hex(retired.value));
}

void write_memory_row(std::FILE *out, int cycle, const ExRecord &ex) {
    write_row_start(out, cycle);
    std::fputs("<td colspan=5 align=center>", out);
    if (field_op(ex.word) == OP_LW)
        std::fprintf(out, "qd = %04x from mem[0x%x]\n", hex(ex.result), hex(ex.address));
    else
        std::fprintf(out, "mem[0x%x] = %04x\n", hex(ex.address), hex(ex.result));
}
