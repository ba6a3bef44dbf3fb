/*
 * Checks the output folder before a run and gathers the names its entries may take there.
 * open_out_folder opens the folder, refuses it when something stands where a submission's folder
 * or a class file must go, and only then clears old staging, so a refused folder keeps what it
 * held.
 */
#include "grader/out_folder.h"

#include "grader/staging.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> entry_names(const SubmissionsFolder &folder) {
    std::vector<std::string> names;
    for (const Submission &student : folder.submissions)
        names.push_back(student.name);
    for (const Refused &entry : folder.refused) {
        names.push_back(entry.entry);
        std::size_t dot = entry.entry.rfind('.');
        // The name without its extension counts too: "ann.zip" adds "ann". A dot in first place,
        // as in ".zip", is not cut, since that would leave an empty name.
        if (dot != std::string::npos && dot > 0) names.push_back(entry.entry.substr(0, dot));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool open_out_folder(const char *name, const std::string &path, const SubmissionsFolder &folder,
                     const std::vector<std::string> *class_names, OutFolder &place,
                     std::string &trouble) {
    place.descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place.descriptor < 0) {
        trouble = std::string(name) + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    struct stat status;
    for (const Submission &student : folder.submissions) {
        // Nothing there, a folder or a symbolic link passes; the link itself is looked at, not its
        // target.
        if (fstatat(place.descriptor, student.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode))
            continue;
        trouble = std::string(name) + "/" + student.name +
                  ": a file where the grader puts the folder of " + student.name +
                  ": move it away, or give another output folder";
        return false;
    }
    for (const char *file : {"index.html", "grades.csv"}) {
        // Without class_names both files are passed over unchecked.
        if (class_names == nullptr ||
            fstatat(place.descriptor, file, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
            continue;
        trouble = std::string(name) + "/" + file +
                  ": not a regular file: move it away, or give another output folder";
        return false;
    }
    clear_old_staging(place.descriptor);
    if (class_names != nullptr) place.left_over = left_over_folders(place.descriptor, *class_names);
    return true;
}
