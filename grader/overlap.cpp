/*
 * Resolves folder names to absolute paths and refuses a pair where one folder is, contains or lies
 * inside the other. The containment test compares text alone, so folders_apart needs both paths to
 * come from resolved_path; only the test for the same folder also asks the file system.
 */
#include "grader/overlap.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Whether `path` is `folder` or lies inside it (both resolved).
bool within(const std::string &path, const std::string &folder) {
    if (folder == "/") return true;
    // The slash belongs to the compared prefix: "/a/bc" is not inside "/a/b", because it differs
    // from "/a/b/" at the fifth character.
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

} // namespace

std::string resolved_path(const char *name) {
    char resolved[PATH_MAX];
    if (realpath(name, resolved) != nullptr) return resolved;
    if (errno != ENOENT) return "";
    std::string text = name;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    std::size_t slash = text.rfind('/');
    // "out" gives ".", "/out" gives "/" and "a/out" gives "a".
    std::string folder = slash == std::string::npos ? "." : text.substr(0, slash == 0 ? 1 : slash);
    std::string last = text.substr(slash == std::string::npos ? 0 : slash + 1);
    if (last.empty() || last == "." || last == ".." ||
        realpath(folder.c_str(), resolved) == nullptr)
        return "";
    std::string path = resolved;
    return (path == "/" ? "" : path) + "/" + last;
}

bool folders_apart(const char *submissions_name, const std::string &submissions,
                   const char *out_name, const std::string &out, std::string &trouble) {
    struct stat a, b;
    bool same =
        out == submissions || (stat(out.c_str(), &a) == 0 && stat(submissions.c_str(), &b) == 0 &&
                               a.st_dev == b.st_dev && a.st_ino == b.st_ino);
    // Tested first, because within() is also true for equal paths.
    if (same)
        trouble =
            std::string(out_name) + ": the submissions folder itself: give another output folder";
    else if (within(out, submissions))
        trouble = std::string(out_name) +
                  ": the output folder lies inside the submissions folder " + submissions_name +
                  ": give an output folder outside it";
    else if (within(submissions, out))
        trouble = std::string(out_name) + ": the output folder holds the submissions folder " +
                  submissions_name + ": give an output folder apart from it";
    else
        return true;
    return false;
}
