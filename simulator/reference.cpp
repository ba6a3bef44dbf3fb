#include "simulator/reference.h"

#include <cstring>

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
        for (int k = 0; k < REGISTER_COUNT; ++k)
            run.registers[run.count][k] = read_register(machine, k);
        run.count += 1;
    }
}
