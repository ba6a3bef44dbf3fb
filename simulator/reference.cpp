#include "reference.h"

#include "text_layout.h"

#include <cstring>

namespace {

// "<tr><td bgcolor=FFFFCC>%d<td>%02X", "<td>%s<td>%d<td>%04X<td>", then the
// address "%04X\n" of a load or store, "<br>\n" for the others.
void write_trace_row(std::FILE *out, int n, const TraceEntry &t) {
    char row[128];
    char *p = put_decimal(put_text(row, "<tr><td bgcolor=FFFFCC>"), n + 1);
    p = put_upper_hex(put_text(p, "<td>"), static_cast<unsigned>(t.pc), 2);
    p = put_string(put_text(p, "<td>"), mnemonic(t.op));
    p = put_decimal(put_text(p, "<td>"), t.rd);
    p = put_text(put_upper_hex(put_text(p, "<td>"), static_cast<unsigned>(t.value), 4), "<td>");
    if (accesses_memory(t.op))
        p = put_text(put_upper_hex(p, static_cast<unsigned>(t.address), 4), "\n");
    else
        p = put_text(p, "<br>\n");
    write_text(out, row, p);
}

} // namespace

void run_reference(Machine &machine, ReferenceRun &run) {
    std::memset(&run, 0, sizeof run);
    int pc = 0;
    Word result = 0; // kept from one instruction to the next: a failed load delivers it again
    while (run.count < TRACE_CAPACITY) {
        Word word = fetch_word(machine, pc);
        int op = field_op(word), ra = field_ra(word), imm7 = field_imm7(word);
        Word b = read_register(machine, field_rb(word));
        Word c = read_register(machine, field_rc(word));
        int address = b + imm7;
        if (word == HALT_WORD) {
            run.halted = true;
            break;
        }
        int this_pc = pc;
        bool reached = !accesses_memory(op) || in_range(machine, address);
        pc += 1;
        // The reference computes on its own, apart from the pipeline's EX
        // (stage_ex.cpp) on purpose: it is the independent answer the
        // pipeline is checked against, so the two switches stay separate.
        switch (op) {
        case OP_ADD: result = b + c; break;
        case OP_ADDI: result = b + imm7; break;
        case OP_NAND: result = ~(b & c) & RESULT_MASK; break;
        case OP_LUI: result = field_imm10(word) << 6; break;
        case OP_SW:
            result = read_register(machine, ra);
            if (reached) machine.memory[address] = result;
            break;
        case OP_LW:
            if (reached) result = machine.memory[address];
            break;
        case OP_BNE:
            if (read_register(machine, ra) != b) {
                pc += imm7;
                result = pc;
            } else {
                result = 0;
            }
            break;
        case OP_JALR:
            result = pc;
            pc = b;
            break;
        default: break; // no opcode: the previous result stands
        }
        result &= RESULT_MASK;
        if (writes_ra(op)) write_register(machine, ra, result);

        run.trace[run.count] =
            TraceEntry{this_pc, op, ra, result, accesses_memory(op) ? address : 0};
        run.out_of_range[run.count] = !reached;
        run.count += 1;
    }
}

void write_trace_table(std::FILE *out, const ReferenceRun &run) {
    std::fputs("<h3>Simulation Results</h3>\n<p><table border>\n"
               "<tr bgcolor=CCCCFF><th>#<th>pc<th>op<th>rd<th>qd<th>addr\n",
               out);
    for (int n = 0; n < run.count; ++n)
        write_trace_row(out, n, run.trace[n]);
    std::fputs("</table>\n", out);
}

void write_reference_messages(std::FILE *out, const ReferenceRun &run) {
    for (int n = 0; n < run.count; ++n) {
        if (run.out_of_range[n]) write_range_message(out, run.trace[n].address);
    }
}

int range_messages(const ReferenceRun &run) {
    int count = 0;
    for (int n = 0; n < run.count; ++n)
        count += run.out_of_range[n];
    return count;
}
