#include "common/report_file.h"

namespace {

constexpr std::size_t REPORT_BUFFER_SIZE = 1 << 20;

void say_not_written(const OutputFile &out) {
    std::fprintf(stderr, "file: %s could not be written\n",
                 out.name != nullptr ? out.name : "standard output");
}

} // namespace

std::unique_ptr<char[]> buffer_report(std::FILE *out) {
    // The C library takes the size only together with the storage: given none,
    // it allocates a block of the file's own size, a few KiB.
    std::unique_ptr<char[]> buffer(new char[REPORT_BUFFER_SIZE]);
    std::setvbuf(out, buffer.get(), _IOFBF, REPORT_BUFFER_SIZE);
    return buffer;
}

int finish_reports(OutputFile *outputs, int count) {
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        if (close_output(outputs[i])) continue;
        say_not_written(outputs[i]);
        whole = false;
    }
    if (!place_outputs(outputs, count) && whole) {
        // A rename that failed: the outputs before it are in place.
        for (int i = 0; i < count; ++i)
            if (outputs[i].failed) say_not_written(outputs[i]);
        whole = false;
    }
    return whole ? 0 : 1;
}
