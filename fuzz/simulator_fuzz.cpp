// The input bytes as a machine-code file: the loader, the reference run and
// the pipeline run, in-process, then its analysis, the explanation and the
// summary, with everything written thrown away.
#include "simulator/driver.h"
#include "simulator/explain_html.h"
#include "simulator/summary.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static std::FILE *sink = std::fopen("/dev/null", "w");
    static Simulation sim;
    static RunAnalysis analysis;
    std::FILE *input = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
    if (input == nullptr) return 0;
    if (report_program(input, "fuzz.hex", FORWARDING != 0, sink, sink, sim)) {
        analyse_run(sim, true, analysis);
        write_explanation(sink, "fuzz.hex", sim, analysis, nullptr);
        write_summary(sink, "fuzz.hex", sim, analysis, nullptr);
    }
    std::fclose(input);
    return 0;
}
