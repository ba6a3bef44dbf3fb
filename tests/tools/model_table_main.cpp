// model-table: the table file a correct hardware design gives for a program.
//
//   model-table [--forwarding] [--order] [--flushed] [--no-ncycles] HEXFILE > TBLFILE
//
// --order writes hardware without the memory wait; --flushed keeps the
// flushed words in IF and ID of a squashing row; --no-ncycles leaves the
// cycle counter out. For the examples and for
// trying the checker; not installed.
#include "simulator/simulation.h"
#include "tests/tools/model_table.h"

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv) {
    TableForm form;
    bool forwarding = false;
    const char *hex_name = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--forwarding") == 0) {
            forwarding = true;
        } else if (std::strcmp(argv[i], "--order") == 0) {
            form.memory_wait = false;
        } else if (std::strcmp(argv[i], "--flushed") == 0) {
            form.flushed_words = true;
        } else if (std::strcmp(argv[i], "--no-ncycles") == 0) {
            form.with_ncycles = false;
        } else {
            hex_name = argv[i];
        }
    }
    std::FILE *hex = hex_name != nullptr ? std::fopen(hex_name, "r") : nullptr;
    if (hex == nullptr) {
        std::fputs(
            "usage: model-table [--forwarding] [--order] [--flushed] [--no-ncycles] HEXFILE\n",
            stderr);
        return 2;
    }
    std::unique_ptr<Simulation> held(new Simulation); // large: off the stack
    Simulation &sim = *held;
    LineReader reader;
    line_reader_open(reader, hex);
    simulate_program(reader, forwarding, sim);
    std::fputs(table_text(rows_from_model(sim.pipeline, form), form).c_str(), stdout);
    return 0;
}
