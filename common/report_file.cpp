#include "report_file.h"

namespace {

constexpr std::size_t REPORT_BUFFER_SIZE = 1 << 20;

} // namespace

std::unique_ptr<char[]> buffer_report(std::FILE *out) {
    // The C library takes the size only together with the storage: given none,
    // it allocates a block of the file's own size, a few KiB.
    std::unique_ptr<char[]> buffer(new char[REPORT_BUFFER_SIZE]);
    std::setvbuf(out, buffer.get(), _IOFBF, REPORT_BUFFER_SIZE);
    return buffer;
}

int finish_report(std::FILE *out, const char *name) {
    bool failed = std::fflush(out) != 0;
    failed = std::ferror(out) != 0 || failed;
    failed = std::fclose(out) != 0 || failed;
    if (!failed) return 0;
    std::fprintf(stderr, "file: %s could not be written\n",
                 name != nullptr ? name : "standard output");
    return 1;
}
