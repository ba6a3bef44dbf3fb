#include "submissions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>

namespace {

// An extension in either case: a file saved as LAB3.ASM is a source too.
bool ends_with(const std::string &text, const char *end) {
    std::size_t n = std::strlen(end);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

std::string stem(const std::string &name) { return name.substr(0, name.size() - 4); }

// A hardware table: a logic simulator's table file, or a value change dump,
// which the checker reads as the table it gives.
bool is_table(const std::string &name) {
    return ends_with(name, ".tbl") || ends_with(name, ".vcd");
}

// The entries of a folder, by name; false when it cannot be read.
bool list_folder(const std::string &path, std::vector<std::string> &names) {
    DIR *dir = opendir(path.c_str());
    if (dir == nullptr) return false;
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

std::string real_path(const std::string &path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// What an entry is, its symbolic links resolved only inside `root`.
enum EntryKind { ENTRY_FILE, ENTRY_FOLDER, ENTRY_OTHER, ENTRY_LINK_OUT, ENTRY_LINK_BROKEN };

EntryKind kind_of(const std::string &path, const std::string &root, std::string &target) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return ENTRY_LINK_BROKEN;
    if (S_ISLNK(status.st_mode)) {
        target = real_path(path);
        if (target.empty()) return ENTRY_LINK_BROKEN;
        if (target.compare(0, root.size() + 1, root + "/") != 0) return ENTRY_LINK_OUT;
        if (stat(path.c_str(), &status) != 0) return ENTRY_LINK_BROKEN;
    }
    if (S_ISREG(status.st_mode)) return ENTRY_FILE;
    if (S_ISDIR(status.st_mode)) return ENTRY_FOLDER;
    return ENTRY_OTHER;
}

std::string link_reason(EntryKind kind, const std::string &target) {
    if (kind == ENTRY_LINK_OUT)
        return "a symbolic link out of the folder (to " + target + "): not followed";
    return "a symbolic link that leads nowhere";
}

// A folder NAME/: its one source (or machine code) and its table.
bool read_student_folder(const std::string &folder, const std::string &entry,
                         const std::string &root, Submission &student, std::string &reason) {
    std::vector<std::string> names;
    if (!list_folder(folder + "/" + entry, names)) {
        reason = std::string("a folder that cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> sources, hexes, tables;
    for (const std::string &name : names) {
        bool wanted = ends_with(name, ".asm") || ends_with(name, ".hex") || is_table(name);
        if (!wanted) continue;
        std::string target;
        EntryKind kind = kind_of(folder + "/" + entry + "/" + name, root, target);
        if (kind != ENTRY_FILE) {
            student.notes.push_back(name + ": " +
                                    (kind == ENTRY_OTHER || kind == ENTRY_FOLDER
                                         ? std::string("not a regular file: left out")
                                         : link_reason(kind, target)));
            continue;
        }
        std::string path = entry + "/" + name;
        (ends_with(name, ".asm")   ? sources
         : ends_with(name, ".hex") ? hexes
                                   : tables)
            .push_back(path);
    }
    auto listed = [](const std::vector<std::string> &paths) {
        std::string text;
        for (const std::string &path : paths)
            text += (text.empty() ? "" : ", ") + path.substr(path.find('/') + 1);
        return text;
    };
    if (sources.size() > 1) {
        reason = "a folder holding " + std::to_string(sources.size()) + " .asm files (" +
                 listed(sources) + "): which one is the submission?";
        return false;
    }
    if (sources.empty() && hexes.size() > 1) {
        reason = "a folder holding " + std::to_string(hexes.size()) + " .hex files (" +
                 listed(hexes) + ") and no .asm: which one is the submission?";
        return false;
    }
    if (sources.empty() && hexes.empty()) {
        reason = "a folder holding no .asm and no .hex";
        return false;
    }
    if (tables.size() > 1) {
        bool dumps = std::any_of(tables.begin(), tables.end(),
                                 [](const std::string &t) { return ends_with(t, ".vcd"); });
        reason = "a folder holding " + std::to_string(tables.size()) +
                 (dumps ? " tables and dumps (" : " .tbl files (") + listed(tables) +
                 "): which one is the hardware's?";
        return false;
    }
    if (!sources.empty()) {
        student.source = sources[0];
        for (const std::string &hex : hexes)
            student.notes.push_back(hex.substr(hex.find('/') + 1) +
                                    ": left out, the source is graded");
    } else {
        student.hex = hexes[0];
    }
    if (!tables.empty()) student.table = tables[0];
    return true;
}

} // namespace

bool is_output_name(const std::string &name) {
    return name == "index.html" || name == "grades.csv";
}

bool scan_submissions(const std::string &path, const std::string &skip_entry,
                      SubmissionsFolder &folder, std::string &trouble) {
    std::vector<std::string> names;
    std::string root = real_path(path);
    if (root.empty() || !list_folder(path, names)) {
        trouble = std::strerror(errno);
        return false;
    }
    if (root == "/") root.clear(); // the prefix test then takes every path
    std::map<std::string, Submission> students;
    std::map<std::string, std::string> tables; // NAME.tbl beside the sources, by NAME
    auto refuse = [&](const std::string &entry, const std::string &reason) {
        folder.refused.push_back({entry, reason});
    };
    for (const std::string &entry : names) {
        if (entry == skip_entry) {
            refuse(entry, "the output folder: not a submission");
            continue;
        }
        std::string target;
        EntryKind kind = kind_of(path + "/" + entry, root, target);
        if (kind == ENTRY_LINK_OUT || kind == ENTRY_LINK_BROKEN) {
            refuse(entry, link_reason(kind, target));
            continue;
        }
        if (kind == ENTRY_OTHER) {
            refuse(entry, "neither a regular file nor a folder");
            continue;
        }
        if (kind == ENTRY_FOLDER) {
            Submission student;
            student.name = student.entry = entry;
            std::string reason;
            if (is_output_name(entry))
                refuse(entry, "a name the grader's own outputs take (" + entry + ")");
            else if (!read_student_folder(path, entry, root, student, reason))
                refuse(entry, reason);
            else
                students[entry] = student;
            continue;
        }
        bool source = ends_with(entry, ".asm"), hex = ends_with(entry, ".hex");
        bool table = is_table(entry);
        if (!source && !hex && !table) {
            refuse(entry, "neither NAME.asm, NAME.hex, NAME.tbl nor a folder");
            continue;
        }
        std::string name = stem(entry);
        if (name.empty() || name == "." || name == "..") {
            // "." and ".." name no folder of their own in the output folder.
            refuse(entry, "no name before the extension");
        } else if (is_output_name(name)) {
            refuse(entry, "a name the grader's own outputs take (" + name + ")");
        } else if (table && tables.count(name) > 0) {
            refuse(entry, "a second table of " + name + ", beside " + tables[name] + ": " +
                              tables[name] + " is checked");
        } else if (table) {
            tables[name] = entry;
        } else {
            Submission &student = students[name];
            if (!student.entry.empty() && student.entry == name) {
                refuse(entry, "the name " + name + " is the folder " + name + "/'s");
                continue;
            }
            student.name = name;
            if (source) {
                if (!student.hex.empty()) {
                    student.notes.push_back(student.hex + ": left out, the source is graded");
                    student.hex.clear();
                }
                student.source = entry;
                student.entry = entry;
            } else if (!student.source.empty()) {
                student.notes.push_back(entry + ": left out, the source is graded");
            } else {
                student.hex = entry;
                student.entry = entry;
            }
        }
    }
    // A folder named NAME seen after NAME.asm (names sort "x" before "x.asm",
    // so this cannot happen; kept for clarity of the rule) and the tables.
    for (auto &[name, entry] : tables) {
        auto found = students.find(name);
        if (found == students.end()) {
            refuse(entry, "a table without " + name + ".asm or " + name + ".hex beside it");
        } else if (found->second.entry == name) {
            refuse(entry, "a table beside the folder " + name + "/: put it inside");
        } else {
            found->second.table = entry;
        }
    }
    for (auto &[name, student] : students)
        folder.submissions.push_back(student);
    std::sort(folder.refused.begin(), folder.refused.end(),
              [](const Refused &a, const Refused &b) { return a.entry < b.entry; });
    return true;
}
