#include "common/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int LINK_LIMIT = 40; // links followed in one name, as the system follows them
constexpr int ATTEMPT_LIMIT = 100;
constexpr std::size_t LINK_TARGET_LIMIT = 4096;

// The number a text of digits only gives, or -1.
int digits_value(const std::string &text) {
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool take_prefix(std::string &text, const char *prefix) {
    std::size_t length = std::strlen(prefix);
    if (text.compare(0, length, prefix) != 0) return false;
    text.erase(0, length);
    return true;
}

// Takes a leading "DIGITS/" whose number is `expected` (or any, when -1).
bool take_number(std::string &text, int expected) {
    std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    int value = digits_value(text.substr(0, slash));
    if (value < 0 || (expected >= 0 && value != expected)) return false;
    text.erase(0, slash + 1);
    return true;
}

// The number /proc gives this process. A WebAssembly program has no process
// of its own: the host's (Node's) /proc entry is its own, whatever number it has.
int this_process() {
#ifdef __EMSCRIPTEN__
    return -1;
#else
    return getpid();
#endif
}

// The descriptor of this process that `path` names, or -1: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N, and /proc/self/fd/N in each of the
// forms it takes as its links are followed.
int descriptor_named(const std::string &path) {
    const char *const streams[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = 0; fd < 3; ++fd)
        if (path == streams[fd]) return fd;
    std::string rest = path;
    bool in_fd_folder = take_prefix(rest, "/dev/fd/") || take_prefix(rest, "/proc/self/fd/") ||
                        take_prefix(rest, "/proc/thread-self/fd/");
    if (!in_fd_folder && take_prefix(rest, "/proc/") && take_number(rest, this_process())) {
        in_fd_folder =
            take_prefix(rest, "fd/") ||
            (take_prefix(rest, "task/") && take_number(rest, -1) && take_prefix(rest, "fd/"));
    }
    return in_fd_folder ? digits_value(rest) : -1;
}

std::string joined(const std::string &folder, const std::string &entry) {
    if (folder.empty()) return entry;
    return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

// `path` less its last entry, as ".." takes it (the path holds no link).
void step_up(std::string &path) {
    std::size_t slash = path.rfind('/');
    bool above = path.empty() || path == ".." ||
                 (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
    if (above)
        path = joined(path, "..");
    else if (slash == std::string::npos)
        path.clear();
    else
        path.erase(slash == 0 ? 1 : slash);
}

void push_entries(std::vector<std::string> &entries, const std::string &path) {
    // Kept last entry first, so the next one to walk is at the back.
    std::size_t end = path.size();
    while (end > 0) {
        std::size_t slash = path.rfind('/', end - 1);
        std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin) entries.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos) break;
        end = slash;
    }
}

// Follows the links of `name`, entry by entry, to the name of what it leads
// to (`path`, which may not exist yet), or to one of the program's own
// descriptors (`descriptor`, else -1). False, with errno, when a folder on the
// way is missing or a link leads nowhere.
bool resolve(const char *name, std::string &path, int &descriptor) {
    descriptor = descriptor_named(name);
    path = name;
    if (descriptor >= 0) return true;
    std::vector<std::string> entries;
    push_entries(entries, path);
    path = name[0] == '/' ? "/" : "";
    int links = 0;
    while (!entries.empty()) {
        std::string entry = entries.back();
        entries.pop_back();
        if (entry == ".") continue;
        if (entry == "..") {
            step_up(path);
            continue;
        }
        std::string next = joined(path, entry);
        if (entries.empty() && (descriptor = descriptor_named(next)) >= 0) {
            path = next;
            return true;
        }
        struct stat status;
        if (lstat(next.c_str(), &status) != 0) {
            if (errno != ENOENT || !entries.empty()) return false;
            path = next; // a new file
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            path = next;
            continue;
        }
        if (++links > LINK_LIMIT) {
            errno = ELOOP;
            return false;
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        ssize_t got = readlink(next.c_str(), &target[0], target.size());
        // A link that changed size between the two looks is read once more.
        if (got < 0 || static_cast<std::size_t>(got) >= target.size()) {
            target.assign(LINK_TARGET_LIMIT, '\0');
            got = readlink(next.c_str(), &target[0], target.size());
            if (got < 0) return false;
        }
        target.resize(static_cast<std::size_t>(got));
        if (target.empty()) {
            errno = ENOENT;
            return false;
        }
        push_entries(entries, target);
        if (target[0] == '/') path = "/";
    }
    if (path.empty()) path = ".";
    return true;
}

// The folder of `target`, as a prefix for a name in it ("" or "dir/").
std::string folder_prefix(const std::string &target) {
    std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// A name beside `target` for a temporary: short and fixed in length, so a
// name as long as a name may be still gets one.
std::string temporary_name(const std::string &target, int attempt) {
    return folder_prefix(target) + ".tavrin-" + std::to_string(getpid()) + "-" +
           std::to_string(attempt);
}

// A new file beside `target`, open for writing with `mode` (less the umask,
// which the system applies: it is not read here, since reading it means
// setting it), or -1. Where the system can (O_TMPFILE, and /proc to name it
// later), the file has no name until place_outputs gives it one, so nothing
// is left of it when the program dies, even of KILL; elsewhere it is named
// at once (`temporary`).
int create_beside(OutputFile &out, mode_t mode) {
    // Not in WebAssembly: its descriptors are not the ones /proc shows.
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    std::string folder = folder_prefix(out.target);
    int fd = openat(out.folder, folder.empty() ? "." : folder.c_str(),
                    O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 && access("/proc/self/fd", F_OK) == 0) {
        out.unnamed = true;
        return fd;
    }
    if (fd >= 0) close(fd);
#endif
    for (int attempt = 0; attempt < ATTEMPT_LIMIT; ++attempt) {
        out.temporary = temporary_name(out.target, attempt);
        int fd = openat(out.folder, out.temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    out.temporary.clear();
    return -1;
}

// Gives the unnamed temporary of `out` its name beside the target: a link
// from the program's descriptor folder.
bool name_temporary(OutputFile &out) {
    std::string from = "/proc/self/fd/" + std::to_string(fileno(out.stream));
    for (int attempt = 0; attempt < ATTEMPT_LIMIT; ++attempt) {
        std::string name = temporary_name(out.target, attempt);
        if (linkat(AT_FDCWD, from.c_str(), out.folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            out.temporary = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool open_stream(OutputFile &out, int fd) {
    if (fd < 0) return false;
    out.stream = fdopen(fd, "w");
    if (out.stream != nullptr) return true;
    int saved = errno;
    close(fd);
    errno = saved;
    return false;
}

// The program's own descriptor `fd`, written through a copy of it: the copy
// shares its place in the file, and closing it leaves the descriptor open.
bool begin_on_descriptor(OutputFile &out, int fd) {
#ifdef __EMSCRIPTEN__
    // The program's descriptors are not the host's: the name is opened on
    // the host's file system, which leads to the host's own stream.
    (void)fd;
    return open_stream(out, open(out.target.c_str(), O_WRONLY));
#else
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    if ((flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return false;
    }
    // What the program wrote on its streams so far goes first.
    std::fflush(stdout);
    std::fflush(stderr);
    return open_stream(out, dup(fd));
#endif
}

bool begin_on_file(OutputFile &out, const struct stat &status) {
    // The test a truncating open would make, without truncating.
    int no_follow = out.folder == AT_FDCWD ? 0 : O_NOFOLLOW;
    int probe = openat(out.folder, out.target.c_str(), O_WRONLY | O_CLOEXEC | no_follow);
    if (probe < 0) return false;
    close(probe);
    mode_t mode = status.st_mode & 07777;
    int fd = create_beside(out, mode);
    if (fd < 0) {
        // A file the user may write in a folder they may not: written in
        // place, a kill or a full disk would leave it cut, so it is not written.
        int saved = errno;
        if (saved == EACCES || saved == EPERM || saved == EROFS) {
            std::string folder = folder_prefix(out.target);
            out.refusal = "cannot make a temporary file in " + (folder.empty() ? "./" : folder) +
                          ": " + std::strerror(saved) +
                          "; the output is written whole or not at all, so write it into a "
                          "folder you may write";
        }
        errno = saved;
        return false;
    }
    out.replaces = true;
    // The owner first: a change of owner clears the set-id bits.
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {
        // Only the superuser may give a file away; the new file is the user's.
    }
    fchmod(fd, mode);
    return open_stream(out, fd) || (abandon_output(out), false);
}

} // namespace

bool begin_output(OutputFile &out, const char *name) {
    out = OutputFile{};
    out.name = name;
    if (name == nullptr) {
        out.stream = stdout;
        return true;
    }
    int descriptor = -1;
    if (!resolve(name, out.target, descriptor)) return false;
    if (descriptor >= 0) return begin_on_descriptor(out, descriptor);
    struct stat status;
    if (stat(out.target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (S_ISREG(status.st_mode)) return begin_on_file(out, status);
        // A device or a pipe: there is no file to put in its place.
        return open_stream(out, open(out.target.c_str(), O_WRONLY | O_CLOEXEC));
    }
    if (errno != ENOENT) return false;
    int fd = create_beside(out, 0666);
    if (fd < 0) return false;
    return open_stream(out, fd) || (abandon_output(out), false);
}

bool begin_output_in(OutputFile &out, int folder, const char *entry) {
    out = OutputFile{};
    out.name = entry;
    out.folder = folder;
    out.target = entry;
    if (entry[0] == '\0' || std::strchr(entry, '/') != nullptr) {
        errno = EINVAL;
        return false;
    }
    struct stat status;
    if (fstatat(folder, entry, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (S_ISREG(status.st_mode)) return begin_on_file(out, status);
        // A device or a pipe is no file of the caller's to replace.
        if (!S_ISLNK(status.st_mode)) {
            errno = EEXIST;
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    int fd = create_beside(out, 0666);
    if (fd < 0) return false;
    return open_stream(out, fd) || (abandon_output(out), false);
}

bool close_output(OutputFile &out) {
    if (out.closed || out.stream == nullptr) return !out.failed;
    out.closed = true;
    bool failed = std::fflush(out.stream) != 0;
    failed = std::ferror(out.stream) != 0 || failed;
    // An unnamed temporary stays open: closing it would remove it.
    if (!out.unnamed) {
        failed = std::fclose(out.stream) != 0 || failed;
        out.stream = nullptr;
    }
    out.failed = out.failed || failed;
    return !out.failed;
}

bool place_outputs(OutputFile *outputs, int count) {
    bool whole = true;
    for (int i = 0; i < count; ++i)
        whole = whole && !outputs[i].failed && (outputs[i].closed || outputs[i].stream == nullptr);
    int saved = 0; // the error of a failed naming or rename
    for (int i = 0; i < count && whole; ++i) {
        OutputFile &out = outputs[i];
        int fd = out.unnamed ? fileno(out.stream) : -1;
        if (out.replaces && fd < 0 && !out.temporary.empty())
            fd = open(out.temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (out.replaces && fd >= 0 && fdatasync(fd) != 0 && errno != EINVAL) {
            saved = errno;
            out.failed = true;
            whole = false;
        }
        if (fd >= 0 && !out.unnamed) close(fd);
    }
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, &before);
    sigset_t pending;
    if (whole && sigpending(&pending) == 0 &&
        (sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1 ||
         sigismember(&pending, SIGHUP) == 1))
        whole = false; // the run was stopped: nothing of it is put in place
    for (int i = 0; i < count && whole; ++i) {
        OutputFile &out = outputs[i];
        if (out.unnamed) {
            bool named = name_temporary(out);
            if (!named) saved = errno;
            if (std::fclose(out.stream) != 0 && named) {
                saved = errno;
                named = false;
            }
            out.stream = nullptr;
            out.unnamed = false;
            if (!named) {
                out.failed = true;
                whole = false;
                continue;
            }
        }
        if (out.temporary.empty()) continue;
#ifdef OUTPUT_FILE_RAISE_BEFORE_RENAME
        // Tests only: a stop between naming and renaming, at a fixed place.
        std::raise(OUTPUT_FILE_RAISE_BEFORE_RENAME);
#endif
        if (renameat(out.folder, out.temporary.c_str(), out.folder, out.target.c_str()) != 0) {
            saved = errno;
            out.failed = true;
            whole = false;
            continue;
        }
        out.temporary.clear();
    }
    for (int i = 0; i < count; ++i)
        abandon_output(outputs[i]);
    if (saved != 0) errno = saved;
    // A stop that came meanwhile takes its course now, with no temporary left.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return whole;
}

void abandon_output(OutputFile &out) {
    // Standard output too is closed, as close_output closes it: its buffer may
    // be the caller's, gone after the run.
    if (out.stream != nullptr) std::fclose(out.stream);
    out.stream = nullptr;
    out.unnamed = false;
    if (out.temporary.empty()) return;
    unlinkat(out.folder, out.temporary.c_str(), 0);
    out.temporary.clear();
}
