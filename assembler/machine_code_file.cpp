#include "assembler/machine_code_file.h"

#include "common/line_reader.h"
#include "common/machine_code.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool may_replace(const char *name, TextFound &found) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(name, failed)) return true;
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) return false; // what it holds cannot be known
    // Machine code as the simulators load it (common's one test).
    LineReader reader;
    line_reader_open(reader, file);
    MachineCodeFound code = read_machine_code(reader);
    std::fclose(file);
    if (reader.error != 0) return false; // found.line stays 0: it cannot be read
    if (code.other_line == 0 && !reader.too_long) return true;
    found.line = code.other_line != 0 ? code.other_line : reader.line_number;
    found.text = code.line_text;
    return false;
}
