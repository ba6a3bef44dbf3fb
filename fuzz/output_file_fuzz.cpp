// The output writer on a scratch folder built from the input: regular files
// of any mode, folders, and links (to each other, to the program's own
// descriptors, to a device), then one output begun on one of the names and
// placed or abandoned. Whatever the scene: links stay links, no temporary is
// left behind, a placed output holds what was written wherever the name
// leads, an abandoned or refused one leaves the old file as it was. Run as
// root, the writer may run as another user (nobody), so that a folder it may
// not write holds a file it may: the output is then refused, never written
// in place. Besides the output, a name of the scene may be read as an input
// (a failed read is the reader's error, never an end of file) and be the
// program's standard error (found as an input by device and inode). Names are drawn
// from a fixed set inside the folder (no "..", no absolute name but the
// descriptor and the device). Building the scene never follows a link: a
// link may lead to the device, which run as root a chmod through the link
// would change for the whole machine. Only the writer under test writes
// through links, as it must.
#include "common/line_reader.h"
#include "common/output_file.h"
#include "common/same_file.h"

#include <cerrno>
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

// True when no folder on the way to `name` is a link (its last entry may be
// one: the set-up's own calls do not follow that).
bool folders_are_real(const std::string &name) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        struct stat status;
        if (lstat(name.substr(0, slash).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    return true;
}

// A regular file "old" of `mode` at `name`, where nothing or a regular file
// stands: never through a link, never into anything else.
void make_old_file(const std::string &name, mode_t mode) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == 0 &&
        write(fd, "old", 3) == 3)
        fchmod(fd, mode);
    close(fd);
}

// Gives every entry of the scene to `user`, never through a link.
void give_scene_to(const std::string &folder, uid_t user) {
    static uid_t given;
    given = user;
    nftw(
        folder.c_str(),
        [](const char *path, const struct stat *, int, struct FTW *) {
            lchown(path, given, given); // an entry not given stays root's: no harm
            return 0;
        },
        16, FTW_PHYS);
}

// Reads `name` as a program reads an input, and requires a failed read to be
// the reader's error: a folder is EISDIR, never an empty file, and a regular
// file reads whole.
void read_as_input(const std::string &name) {
    struct stat status;
    if (stat(name.c_str(), &status) != 0 || (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)))
        return;
    std::FILE *file = std::fopen(name.c_str(), "r");
    if (file == nullptr) return;
    LineReader reader;
    line_reader_open(reader, file);
    std::string read;
    std::size_t length = 0;
    while (char *line = read_line(reader, &length))
        read.append(line, length);
    std::fclose(file);
    if (S_ISDIR(status.st_mode)) require(reader.error == EISDIR && read.empty());
    if (S_ISREG(status.st_mode)) require(reader.error == 0);
}

// Makes standard error the scene's `name` for a moment, and requires it found
// as the input `name` exactly when it is that file; standard error is put back.
void standard_error_on(const std::string &name, const std::string &input) {
    int fd = open(name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat stream, named;
    bool same = fstat(fd, &stream) == 0 && S_ISREG(stream.st_mode) &&
                stat(input.c_str(), &named) == 0 && named.st_dev == stream.st_dev &&
                named.st_ino == stream.st_ino;
    std::fflush(stderr);
    int kept = dup(STDERR_FILENO);
    require(kept >= 0 && dup2(fd, STDERR_FILENO) == STDERR_FILENO);
    const char *inputs[] = {nullptr, input.c_str()};
    StreamsOnInputs found = streams_on_inputs(inputs, 2);
    require(dup2(kept, STDERR_FILENO) == STDERR_FILENO);
    close(kept);
    close(fd);
    require(found.error_on_input == same);
}

// The scene's folder and the file behind the descriptor that links may lead
// to, both in one folder of their own, removed at exit.
struct Scratch {
    std::string root;
    std::string folder;
    int descriptor = -1;
    Scratch() {
        char name[] = "/tmp/output-file-fuzz.XXXXXX";
        root = mkdtemp(name);
        chmod(root.c_str(), 0711); // another user reaches the scene, and nothing else
        folder = root + "/scene";
        descriptor = open((root + "/fd").c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600);
        require(descriptor >= 0);
    }
    ~Scratch() {
        close(descriptor);
        nftw(root.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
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
        if (!folders_are_real(name)) continue;
        if (op == 0) {
            make_old_file(name, 0600 | (detail & 0177));
        } else if (op == 1) {
            std::string target = name_of(detail);
            if (detail % 5 == 0) target = "/proc/self/fd/" + std::to_string(scratch.descriptor);
            if (detail % 7 == 0) target = "/dev/null";
            if (symlink(target.c_str(), name.c_str()) == 0) links.push_back(name);
        } else {
            // A folder its owner may not write, now and then.
            mkdir(name.c_str(), (detail & 0200 ? 0500 : 0700) | (detail & 0077));
        }
    }
    next();
    std::string name = name_of(next());
    bool place = next() % 2 == 0;
    std::uint8_t also = next();
    std::string payload(reinterpret_cast<const char *>(data) + at, size - at);

    if (also & 2) read_as_input(name_of(also >> 4));
    if (also & 4) standard_error_on(name_of(also >> 4), name);
    constexpr uid_t NOBODY = 65534;
    bool as_user = (also & 1) != 0 && geteuid() == 0;
    if (as_user) {
        chmod(scratch.folder.c_str(), 0755);
        give_scene_to(scratch.folder, NOBODY);
        if (also & 8) chmod("d", 0555); // a file there may be written, not replaced
        require(setegid(NOBODY) == 0 && seteuid(NOBODY) == 0);
    }
    struct stat before;
    bool was_file = stat(name.c_str(), &before) == 0 && S_ISREG(before.st_mode);
    std::string old = was_file ? contents(name) : "";
    OutputFile out;
    bool begun = begin_output(out, name.c_str());
    int refused_by = errno;
    if (!begun) {
        // Refused: nothing written, and a reason only where no temporary could be made.
        if (was_file) require(contents(name) == old);
        if (!out.refusal.empty())
            require(was_file &&
                    (refused_by == EACCES || refused_by == EPERM || refused_by == EROFS));
    }
    if (begun) {
        bool into_descriptor = out.target.empty() || out.target.compare(0, 6, "/proc/") == 0 ||
                               out.target.compare(0, 5, "/dev/") == 0;
        // A regular file is never written in place: always into a temporary.
        if (was_file && !into_descriptor) require(out.unnamed || !out.temporary.empty());
        std::fwrite(payload.data(), 1, payload.size(), out.stream);
        bool whole = close_output(out) && (!place || place_outputs(&out, 1));
        if (!place) abandon_output(out);
        struct stat after;
        if (place && whole && !into_descriptor && stat(name.c_str(), &after) == 0 &&
            S_ISREG(after.st_mode)) {
            require(contents(name) == payload);
            if (was_file) require((after.st_mode & 07777) == (before.st_mode & 07777));
        }
        if (!place && was_file && !into_descriptor) require(contents(name) == old);
    }
    if (as_user) require(seteuid(0) == 0 && setegid(0) == 0);
    for (const std::string &link : links) {
        struct stat status;
        require(lstat(link.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    }
    require(!temporary_left(scratch.folder));
    return 0;
}
