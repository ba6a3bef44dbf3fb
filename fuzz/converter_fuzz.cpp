// The input bytes as a table file: the header reader and the row writer,
// in-process, with the page thrown away. Each input is converted with a few
// sampling arguments: the defaults, a grid that lets every line with a time
// through, and one that does not scan.
#include "converter/driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

struct Arguments {
    const char *period;
    const char *start;
};

const Arguments argument_sets[] = {
    {nullptr, nullptr}, // period 20, start 30
    {"0", "-inf"},      // every line whose time scans
    {"2.5", "abc"},     // start stays 30
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static std::FILE *sink = std::fopen("/dev/null", "w");
    for (const Arguments &arguments : argument_sets) {
        std::FILE *table = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
        if (table == nullptr) return 0;
        convert_table(table, "fuzz.tbl", sink, arguments.period, arguments.start);
        std::fclose(table);
    }
    return 0;
}
