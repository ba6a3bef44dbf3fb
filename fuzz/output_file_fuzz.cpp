// The output writer on a scratch folder built from the input: regular files
// of any mode, folders, and links (to each other, to the program's own
// descriptors, to a device), then one output begun on one of the names and
// placed or abandoned. Whatever the scene: links stay links, no temporary is
// left behind, a placed output holds what was written wherever the name
// leads, an abandoned one leaves the old file as it was. Names are drawn
// from a fixed set inside the folder (no "..", no absolute name but the
// descriptor and the device), so nothing outside it is ever touched.
#include "output_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

const std::string &long_name() {
    static const std::string name(255, 'n');
    return name;
}

std::string name_of(std::uint8_t byte) {
    static const char *const names[] = {"a", "b", "d/a", "d/b", "./a", "d/./b", "e/a", "d"};
    if (byte % 9 == 8) return long_name();
    return names[byte % 9];
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return std::remove(path);
}

bool temporary_left(const std::string &folder) {
    static bool found;
    found = false;
    nftw(
        folder.c_str(),
        [](const char *path, const struct stat *, int, struct FTW *where) {
            if (std::strncmp(path + where->base, ".tavrin-", 8) == 0) found = true;
            return 0;
        },
        16, FTW_PHYS);
    return found;
}

std::string contents(const std::string &name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Scratch {
    std::string folder;
    std::string descriptor_file;
    int descriptor = -1;
    Scratch() {
        char name[] = "/tmp/output-file-fuzz.XXXXXX";
        folder = mkdtemp(name);
        descriptor_file = folder + ".fd";
        descriptor = open(descriptor_file.c_str(), O_RDWR | O_CREAT | O_APPEND, 0600);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Scratch scratch;
    nftw(scratch.folder.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    mkdir(scratch.folder.c_str(), 0700);
    require(chdir(scratch.folder.c_str()) == 0);
    require(ftruncate(scratch.descriptor, 0) == 0);
    mkdir("d", 0755);

    std::vector<std::string> links;
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at + 3 < size && data[at] % 4 != 3) {
        std::uint8_t op = next() % 4;
        std::string name = name_of(next());
        std::uint8_t detail = next();
        if (op == 0) {
            std::FILE *file = std::fopen(name.c_str(), "w");
            if (file != nullptr) {
                std::fputs("old", file);
                std::fclose(file);
                chmod(name.c_str(), 0600 | (detail & 0177));
            }
        } else if (op == 1) {
            std::string target = name_of(detail);
            if (detail % 5 == 0) target = "/proc/self/fd/" + std::to_string(scratch.descriptor);
            if (detail % 7 == 0) target = "/dev/null";
            if (symlink(target.c_str(), name.c_str()) == 0) links.push_back(name);
        } else {
            mkdir(name.c_str(), 0700 | (detail & 0077));
        }
    }
    next();
    std::string name = name_of(next());
    bool place = next() % 2 == 0;
    std::string payload(reinterpret_cast<const char *>(data) + at, size - at);

    struct stat before;
    bool was_file = stat(name.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    std::string old = was_file ? contents(name) : "";
    OutputFile out;
    if (begin_output(out, name.c_str())) {
        std::fwrite(payload.data(), 1, payload.size(), out.stream);
        bool whole = close_output(out) && (!place || place_outputs(&out, 1));
        if (!place) abandon_output(out);
        struct stat after;
        bool into_descriptor = out.target.empty() || out.target.compare(0, 6, "/proc/") == 0 ||
                               out.target.compare(0, 5, "/dev/") == 0;
        if (place && whole && !into_descriptor && stat(name.c_str(), &after) == 0 &&
            S_ISREG(after.st_mode)) {
            require(contents(name) == payload);
            if (was_file) require((after.st_mode & 07777) == (before.st_mode & 07777));
        }
        if (!place && was_file && !into_descriptor) require(contents(name) == old);
    }
    for (const std::string &link : links) {
        struct stat status;
        require(lstat(link.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    }
    require(!temporary_left(scratch.folder));
    return 0;
}
