#include "report.h"

#include "diagram.h"
#include "tables.h"

namespace {

void print_state(std::FILE *out, const Machine &machine) {
    std::fputs("<h3>Registers</h3>\n", out);
    print_registers(out, machine);
    std::fputs("<h3>Memory</h3>\n", out);
    print_memory(out, machine);
}

} // namespace

void write_report(std::FILE *out, const Simulation &sim) {
    std::fputs("<html>\n", out);
    write_trace_table(out, sim.reference);
    print_state(out, sim.after_reference);
    write_diagram(out, sim.pipeline);
    print_state(out, sim.after_pipeline);
}
