/*
 * Writes the page as a stream of sections, front to back; the register and memory section is one
 * helper, called once for each model's final machine.
 */
#include "simulator/report.h"

#include "simulator/diagram.h"
#include "simulator/tables.h"

namespace {

void write_state(std::FILE *out, const Machine &machine) {
    std::fputs("<h3>Registers</h3>\n", out);
    write_registers(out, machine);
    std::fputs("<h3>Memory</h3>\n", out);
    write_memory(out, machine);
}

} // namespace

void write_report(std::FILE *out, const Simulation &sim) {
    std::fputs("<html>\n", out);
    write_trace_table(out, sim.reference);
    write_state(out, sim.after_reference);
    write_diagram(out, sim.pipeline);
    write_state(out, sim.after_pipeline);
}
