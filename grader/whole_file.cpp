#include "whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool write_whole_file(const std::string &name, const std::function<void(std::FILE *)> &fill,
                      std::string &trouble) {
    return write_whole_file_if(
        name,
        [&](std::FILE *out) {
            fill(out);
            return true;
        },
        trouble);
}

bool write_whole_file_if(const std::string &name, const std::function<bool(std::FILE *)> &fill,
                         std::string &trouble) {
    std::string slash_dir = name.substr(0, name.rfind('/') + 1);
    std::string base = name.substr(slash_dir.size());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            slash_dir + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        trouble = name + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    std::FILE *out = fdopen(fd, "w");
    if (out == nullptr) {
        close(fd);
        std::remove(temporary.c_str());
        trouble = name + ": cannot be written";
        return false;
    }
    bool filled = fill(out);
    bool failed = std::fflush(out) != 0 || std::ferror(out) != 0;
    failed = std::fclose(out) != 0 || failed;
    if (!filled) {
        std::remove(temporary.c_str());
        return false;
    }
    if (!failed) failed = std::rename(temporary.c_str(), name.c_str()) != 0;
    if (!failed) return true;
    trouble = name + ": cannot be written: " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

std::string read_whole_stream(std::FILE *file) {
    std::string text;
    std::rewind(file);
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, n);
    return text;
}
