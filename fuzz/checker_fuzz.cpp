// The input bytes as the hardware's table file, checked in-process against
// two model runs (the halt alone; a loop with a load, a store and a taken
// branch) in both alignments and on two grids, the verdict written and thrown
// away, and the page too on the first grid (it costs most of a run).
#include "checker/check_run.h"
#include "checker/report.h" // by its folder: the simulator has a report.h too
#include "simulator/simulation.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

const char *const programs[] = {
    "e071\n",
    "a405\n8806\nc47d\ne071\n0000\n0003\n0000\n", // lw, sw, bne back: to the limit
};
constexpr int PROGRAM_COUNT = 2;

struct Grid {
    double start, period;
};
const Grid grids[] = {{30, 20}, {0, 0}}; // the default; every line from 0 on

Simulation simulations[PROGRAM_COUNT];

bool simulate_programs() {
    for (int p = 0; p < PROGRAM_COUNT; ++p) {
        std::FILE *hex = std::tmpfile();
        std::fputs(programs[p], hex);
        std::rewind(hex);
        LineReader reader;
        line_reader_open(reader, hex);
        simulate_program(reader, false, simulations[p]);
        std::fclose(hex);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static bool simulated = simulate_programs();
    static std::FILE *sink = std::fopen("/dev/null", "w");
    static CheckRun run;
    (void)simulated;
    for (const Simulation &sim : simulations) {
        for (AlignMode mode : {ALIGN_CYCLES, ALIGN_ORDER}) {
            for (const Grid &grid : grids) {
                std::FILE *table = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
                if (table == nullptr) return 0;
                LineReader reader;
                line_reader_open(reader, table);
                Columns columns;
                CheckRequest request{true, mode, grid.start, grid.period};
                if (check_table(reader, sim.pipeline, request, columns, run) == TABLE_READ) {
                    write_verdict(sink, run.context);
                    if (&grid == grids)
                        write_check_report(sink, run.context,
                                           ReportContext{"hex", "tbl", false, ""});
                }
                std::fclose(table);
            }
        }
    }
    return 0;
}
