// An output written whole or not at all, by common's output writer
// (output_file.h): a new file beside its final name, which it takes only
// once every byte is there.
#ifndef GRADER_WHOLE_FILE_H
#define GRADER_WHOLE_FILE_H

#include <cstdio>
#include <functional>
#include <string>

// Writes `name` with `fill`; false, with the file left as it was and the
// reason in `trouble`, when it could not be written whole.
bool write_whole_file(const std::string &name, const std::function<void(std::FILE *)> &fill,
                      std::string &trouble);

// The same for a `fill` that may fail: when it returns false, nothing is
// written (and `trouble` is left empty).
bool write_whole_file_if(const std::string &name, const std::function<bool(std::FILE *)> &fill,
                         std::string &trouble);

#endif
