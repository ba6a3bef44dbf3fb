/*
 * Manages a run's submission folders through file descriptors: a folder is made under a staging
 * name and later put in the place of NAME/, and what the old one leaves is cleared under the
 * staging name. entries_of reads a whole listing before it returns, so callers can delete or move
 * entries while they go through it. It also closes the descriptor it gets, which is why callers
 * that still need the folder keep a second one from dup.
 */
#include "grader/staging.h"

#include "grader/grade_one.h"
#include "grader/verdict_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char STAGING[] = ".tavrin-new-";

// The entries of the folder open at `folder` (which it closes), by name.
std::vector<std::string> entries_of(int folder) {
    std::vector<std::string> names;
    DIR *dir = folder >= 0 ? fdopendir(folder) : nullptr;
    if (dir == nullptr) {
        // A failed fdopendir leaves the descriptor open; after a successful one, closedir closes
        // it.
        if (folder >= 0) close(folder);
        return names;
    }
    rewinddir(dir); // a copy of a descriptor shares its place with the original
    while (dirent *entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether `name` is `stem` and "PID-N", as the grader names its own.
bool is_numbered(const std::string &name, const std::string &stem) {
    // With the stem ".tavrin-", ".tavrin-12-0" leaves "12-0" and matches; ".tavrin-new-12-0"
    // leaves "new-12-0", which has letters, so a staging folder's name is not taken for a
    // temporary's.
    if (name.compare(0, stem.size(), stem) != 0) return false;
    std::string rest = name.substr(stem.size());
    std::size_t dash = rest.find('-');
    return dash != std::string::npos && dash > 0 && dash + 1 < rest.size() &&
           rest.find_first_not_of("0123456789-") == std::string::npos &&
           rest.find('-', dash + 1) == std::string::npos;
}

int exchange(int out, const std::string &from, const std::string &to) {
#ifdef SYS_renameat2
    return static_cast<int>(
        syscall(SYS_renameat2, out, from.c_str(), out, to.c_str(), 1 << 1 /* RENAME_EXCHANGE */));
#else
    // Without the call an existing NAME/ cannot be replaced; a new one can still be placed, as
    // swap_in only renames it.
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

std::string staging_name(std::size_t index) {
    return STAGING + std::to_string(getpid()) + "-" + std::to_string(index);
}

bool is_staging_name(const std::string &name) { return is_numbered(name, STAGING); }

bool is_grader_file(const std::string &name) {
    for (const char *const *file = SUBMISSION_FILES; *file != nullptr; ++file)
        if (name == *file) return true;
    if (name == VERDICT_FILE) return true;
    // The output writer's temporary, left by a child stopped while it wrote.
    return is_numbered(name, ".tavrin-");
}

bool make_staging(int out, const std::string &name, std::string &trouble) {
    if (mkdirat(out, name.c_str(), 0777) == 0) return true;
    trouble = std::string("not graded: its output folder cannot be made: ") + std::strerror(errno);
    return false;
}

int open_folder(int out, const std::string &name) {
    // O_NOFOLLOW makes the open fail when the entry is a link, and O_DIRECTORY when it is a plain
    // file.
    return openat(out, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void clear_folder(int out, const std::string &name) {
    int folder = open_folder(out, name);
    if (folder < 0) return;
    int again = dup(folder);
    for (const std::string &entry : entries_of(folder))
        if (is_grader_file(entry)) unlinkat(again, entry.c_str(), 0);
    if (again >= 0) close(again);
    unlinkat(out, name.c_str(), AT_REMOVEDIR); // only when nothing else is left
}

void clear_strays(int out, const std::string &name) {
    int folder = open_folder(out, name);
    if (folder < 0) return;
    int listed = dup(folder);
    for (const std::string &entry : entries_of(listed)) {
        struct stat status;
        // A link is removed whatever its name; AT_SYMLINK_NOFOLLOW looks at the link itself, not
        // at its target.
        bool link = fstatat(folder, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(status.st_mode);
        if (link || is_numbered(entry, ".tavrin-")) unlinkat(folder, entry.c_str(), 0);
    }
    close(folder);
}

bool swap_in(int out, const std::string &staged, const std::string &name, std::string &trouble) {
    struct stat status;
    // Three cases: with nothing there, a plain rename; with a folder or a link, an exchange;
    // anything else is refused and left as it is.
    if (fstatat(out, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT && renameat(out, staged.c_str(), out, name.c_str()) == 0) return true;
        trouble = name + "/: cannot be put in place: " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        // The instructor's own files in the old folder go on in the new one.
        int old = open_folder(out, name), fresh = open_folder(out, staged);
        if (old >= 0 && fresh >= 0) {
            int listed = dup(old);
            for (const std::string &entry : entries_of(listed))
                if (!is_grader_file(entry)) renameat(old, entry.c_str(), fresh, entry.c_str());
        }
        if (old >= 0) close(old);
        if (fresh >= 0) close(fresh);
    } else if (!S_ISLNK(status.st_mode)) {
        trouble = name + ": a file where its folder goes: not replaced";
        return false;
    }
    // The exchange needs both names to exist and leaves no moment without a NAME/. Afterwards
    // `status` still describes the old entry, which tells how to remove it.
    if (exchange(out, staged, name) != 0) {
        trouble = name + "/: cannot be put in place: " + std::strerror(errno);
        return false;
    }
    // The old NAME/, or the link that stood there, now has the staging name.
    if (S_ISLNK(status.st_mode))
        unlinkat(out, staged.c_str(), 0);
    else
        clear_folder(out, staged);
    return true;
}

void clear_old_staging(int out) {
    int folder = dup(out);
    for (const std::string &entry : entries_of(folder)) {
        if (!is_staging_name(entry)) continue;
        // Only a run that is gone: "PID-INDEX" after the stem.
        long pid = std::strtol(entry.c_str() + std::strlen(STAGING), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. ".tavrin-new-4242-7"
        // gives 4242, as strtol stops at the dash. Only ESRCH counts as gone: a process of another
        // user gives EPERM and keeps its folder. Zero would address the caller's own process
        // group, so it is skipped.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            clear_folder(out, entry);
    }
}

std::vector<std::string> left_over_folders(int out, const std::vector<std::string> &names) {
    std::vector<std::string> left;
    int folder = dup(out);
    for (const std::string &entry : entries_of(folder)) {
        // The search needs `names` in std::string order. Names with a dot in front, staging
        // folders among them, are passed over.
        if (entry[0] == '.' || std::binary_search(names.begin(), names.end(), entry)) continue;
        // A folder the grader made: it holds results.json.
        int folder_of = open_folder(out, entry);
        struct stat status;
        if (folder_of >= 0 && fstatat(folder_of, "results.json", &status, AT_SYMLINK_NOFOLLOW) == 0)
            left.push_back(entry);
        if (folder_of >= 0) close(folder_of);
    }
    return left;
}
