/*
 * Tells files apart by identity on disk, not by name: is_same_file compares two names before an
 * output is opened, and streams_on_inputs compares descriptors the process already holds with the
 * input names.
 */
#include "common/same_file.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

bool is_same_file(const char *input_name, const char *output_name) {
    std::error_code failed;
    // The error_code overloads return false instead of throwing, so an output that does not exist
    // yet counts as different.
    return std::filesystem::is_regular_file(input_name, failed) &&
           std::filesystem::equivalent(input_name, output_name, failed);
}

namespace {

// True when `fd` is open on a regular file that is one of `inputs`, whose
// index goes to `which`.
bool stream_is_input(int fd, const char *const *inputs, int count, int &which) {
    struct stat stream;
    if (fstat(fd, &stream) != 0 || !S_ISREG(stream.st_mode)) return false;
    for (which = 0; which < count; ++which) {
        struct stat input;
        if (inputs[which] != nullptr && stat(inputs[which], &input) == 0 &&
            input.st_dev == stream.st_dev && input.st_ino == stream.st_ino)
            return true;
    }
    return false;
}

} // namespace

StreamsOnInputs streams_on_inputs(const char *const *inputs, int count) {
    StreamsOnInputs found;
    int which = 0;
    // The index is read only after true: a search without a match leaves it at count, past the
    // last input.
    if (stream_is_input(STDOUT_FILENO, inputs, count, which)) found.output_input = inputs[which];
    found.error_on_input = stream_is_input(STDERR_FILENO, inputs, count, which);
    return found;
}

bool refuse_streams_on_inputs(const char *const *inputs, int count) {
    StreamsOnInputs found = streams_on_inputs(inputs, count);
    // Tested first because the message below goes to standard error and would itself land in the
    // input.
    if (found.error_on_input) return true;
    if (found.output_input == nullptr) return false;
    std::fprintf(stderr, "file: standard output is the input file %s\n", found.output_input);
    return true;
}
