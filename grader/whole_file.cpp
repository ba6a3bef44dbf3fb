/*
 * Writes a file by beginning an OutputFile, filling it, closing it and only then placing it under
 * its name; a failure on the way abandons it. The unconditional form wraps its fill in one that
 * returns true.
 */
#include "grader/whole_file.h"

#include "common/output_file.h"
#include "grader/file_bound.h"

#include <cerrno>
#include <cstring>

bool write_whole_file(const std::string &name, const std::function<void(std::FILE *)> &fill,
                      std::string &trouble, int folder) {
    return write_whole_file_if(
        name,
        [&](std::FILE *out) {
            fill(out);
            return true;
        },
        trouble, folder);
}

bool write_whole_file_if(const std::string &name, const std::function<bool(std::FILE *)> &fill,
                         std::string &trouble, int folder) {
    OutputFile out;
    if (!begin_output_in(out, folder, name.c_str())) {
        trouble = name + ": " +
                  (out.refusal.empty() ? "cannot be written: " + std::string(std::strerror(errno))
                                       : out.refusal);
        return false;
    }
    bool filled = fill(out.stream);
    // Closed before `filled` is looked at, so both paths below start from a closed output.
    bool closed = close_output(out);
    if (!filled) {
        abandon_output(out);
        return false;
    }
    if (closed && place_outputs(&out, 1)) return true;
    if (errno == EFBIG) stop_at_file_bound(name);
    // errno is read before abandon_output, whose own calls may change it.
    trouble = name + ": cannot be written: " + std::strerror(errno);
    abandon_output(out);
    return false;
}

std::string read_whole_stream(std::FILE *file) {
    std::string text;
    std::rewind(file);
    char block[4096];
    // Appending by count keeps zero bytes: 5000 bytes arrive as 4096 and 904.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, n);
    return text;
}
