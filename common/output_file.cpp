#include "output_file.h"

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

// The temporaries of this process, for the signal handler to remove, so that
// a Ctrl+C leaves the old file and no stray new one. A handler reaches only
// state at file scope, hence this table; a slot is filled before it is marked
// used, and unmarked before its file is removed.
constexpr int PENDING_LIMIT = 8;
constexpr std::size_t PENDING_PATH_SIZE = 4096;
char pending_path[PENDING_LIMIT][PENDING_PATH_SIZE];
volatile std::sig_atomic_t pending_used[PENDING_LIMIT];
constexpr int CLEANED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

extern "C" void remove_pending_and_die(int signal_number) {
    for (int i = 0; i < PENDING_LIMIT; ++i)
        if (pending_used[i]) unlink(pending_path[i]);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Installs the handler for every signal that would end the process as it is
// (one the caller set to be ignored, as nohup does, stays ignored).
void clean_up_on_signals() {
    for (int signal_number : CLEANED_SIGNALS) {
        struct sigaction now;
        if (sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = remove_pending_and_die;
        sigemptyset(&handler.sa_mask);
        sigaction(signal_number, &handler, nullptr);
    }
}

void remember_pending(const std::string &path) {
    if (path.size() >= PENDING_PATH_SIZE) return;
    for (int i = 0; i < PENDING_LIMIT; ++i) {
        if (pending_used[i]) continue;
        std::memcpy(pending_path[i], path.c_str(), path.size() + 1);
        pending_used[i] = 1;
        clean_up_on_signals();
        return;
    }
}

void forget_pending(const std::string &path) {
    for (int i = 0; i < PENDING_LIMIT; ++i)
        if (pending_used[i] && path == pending_path[i]) pending_used[i] = 0;
}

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
            target.assign(PENDING_PATH_SIZE, '\0');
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

// A new file beside `target`, open for writing with `mode` (less the umask,
// which the system applies: it is not read here, since reading it means
// setting it), or -1. Its name is short and fixed in length, so a name that
// is as long as a name may be still gets a temporary.
int create_beside(const std::string &target, mode_t mode, std::string &temporary) {
    std::size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < ATTEMPT_LIMIT; ++attempt) {
        temporary = folder + ".tavrin-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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
    int probe = open(out.target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return false;
    close(probe);
    mode_t mode = status.st_mode & 07777;
    int fd = create_beside(out.target, mode, out.temporary);
    if (fd < 0) {
        // A file the user may write in a folder they may not: written in
        // place, as it always was.
        out.temporary.clear();
        if (errno != EACCES && errno != EPERM && errno != EROFS) return false;
        return open_stream(out, open(out.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    }
    // The owner first: a change of owner clears the set-id bits.
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {
        // Only the superuser may give a file away; the new file is the user's.
    }
    fchmod(fd, mode);
    remember_pending(out.temporary);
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
    int fd = create_beside(out.target, 0666, out.temporary);
    if (fd < 0) {
        out.temporary.clear();
        return false;
    }
    remember_pending(out.temporary);
    return open_stream(out, fd) || (abandon_output(out), false);
}

bool close_output(OutputFile &out) {
    if (out.stream == nullptr) return !out.failed;
    bool failed = std::fflush(out.stream) != 0;
    failed = std::ferror(out.stream) != 0 || failed;
    failed = std::fclose(out.stream) != 0 || failed;
    out.stream = nullptr;
    out.failed = out.failed || failed;
    return !out.failed;
}

bool place_outputs(OutputFile *outputs, int count) {
    bool whole = true;
    for (int i = 0; i < count; ++i)
        whole = whole && !outputs[i].failed && outputs[i].stream == nullptr;
    int saved = 0; // the error of a failed rename
    for (int i = 0; i < count && whole; ++i) {
        OutputFile &out = outputs[i];
        if (out.temporary.empty()) continue;
        if (std::rename(out.temporary.c_str(), out.target.c_str()) != 0) {
            saved = errno;
            out.failed = true;
            whole = false;
            continue;
        }
        forget_pending(out.temporary);
        out.temporary.clear();
    }
    for (int i = 0; i < count; ++i)
        abandon_output(outputs[i]);
    if (saved != 0) errno = saved;
    return whole;
}

void abandon_output(OutputFile &out) {
    if (out.stream != nullptr && out.stream != stdout) std::fclose(out.stream);
    if (out.stream != nullptr && out.stream == stdout) std::fflush(stdout);
    out.stream = nullptr;
    if (out.temporary.empty()) return;
    forget_pending(out.temporary);
    unlink(out.temporary.c_str());
    out.temporary.clear();
}
