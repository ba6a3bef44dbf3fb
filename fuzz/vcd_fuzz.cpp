// The input bytes as a value change dump: the dump's reader, in-process,
// handing the table it gives to a line reader as the converter and the
// checker read it. The bytes follow a header keyword, so that every input is
// read as a dump; each is read on the default grid and with period 0, and a
// dump whose rows would run on (a late time, a fine grid) is read for its
// first rows only.
#include "converter/vcd_table.h"

#include "converter/row_sampler.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int ROWS_READ = 2000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string text = "$comment\n$end\n";
    text.append(reinterpret_cast<const char *>(data), size);
    for (double period : {DEFAULT_PERIOD, 0.0}) {
        std::FILE *file = fmemopen(&text[0], text.size(), "r");
        if (file == nullptr) return 0;
        LineReader input;
        line_reader_open(input, file, 1 << 12); // lines too long come sooner
        std::unique_ptr<VcdTable> dump(new VcdTable);
        if (!open_dump_as_table(input, *dump, default_vcd_options(DEFAULT_START, period)))
            __builtin_trap(); // a header keyword first makes a dump
        for (int n = 0; n < ROWS_READ && read_line(input) != nullptr; ++n) {
        }
        finish_dump_as_table(input, *dump);
        std::fclose(file);
    }
    return 0;
}
