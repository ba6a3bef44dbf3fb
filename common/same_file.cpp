/*
 * Recognises an output that is already an input by the file's identity, so a link or a second path
 * counts as the same file.
 */
#include "same_file.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

bool is_same_file(const char *input_name, const char *output_name) {
    std::error_code failed;
    // A missing file or a failed lookup gives false through the error code; nothing is thrown.
    return std::filesystem::is_regular_file(input_name, failed) &&
           std::filesystem::equivalent(input_name, output_name, failed);
}

bool is_standard_output(std::FILE *input) {
    struct stat out, in;
    return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
           fstat(fileno(input), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

bool refuse_standard_output(std::FILE *input, const char *input_name) {
    if (!is_standard_output(input)) return false;
    std::fprintf(stderr, "file: standard output is the input file %s\n", input_name);
    return true;
}
