// An output written whole or not at all, by common's output writer
// (output_file.h): a new file beside its final name, which it takes only
// once every byte is there. The name is one entry of the folder open at
// `folder` (the current folder by default), in the writer's no-follow mode:
// a link planted there is replaced, never written through.
#ifndef GRADER_WHOLE_FILE_H
#define GRADER_WHOLE_FILE_H

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>

// Writes `name` with `fill`; false, with the file left as it was and the
// reason in `trouble`, when it could not be written whole.
bool write_whole_file(const std::string &name, const std::function<void(std::FILE *)> &fill,
                      std::string &trouble, int folder = AT_FDCWD);

// The same for a `fill` that may fail: when it returns false, nothing is
// written (and `trouble` is left empty).
//
// A grading child ignores SIGXFSZ, so that a file growing past the file-size
// bound fails with EFBIG instead of killing it: the child then ends at once
// with the status that names the file (file_bound.h).
bool write_whole_file_if(const std::string &name, const std::function<bool(std::FILE *)> &fill,
                         std::string &trouble, int folder = AT_FDCWD);

// All of `file` from its start.
std::string read_whole_stream(std::FILE *file);

#endif
