/*
 * Sorts the entries of a submissions folder into submissions and refused entries, each refusal
 * with its reason. scan_submissions works in two passes: the first refuses what cannot belong to a
 * student and groups the rest by name, the second judges each group as a whole, because whether an
 * entry counts depends on what else has its name. For a folder, read_student_folder then picks one
 * program and at most one table. Listings are sorted and groups kept in a map, so the result does
 * not depend on the order the file system gives.
 */
#include "grader/submissions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An extension in either case: a file saved as LAB3.ASM is a source too.
bool ends_with(const std::string &text, const char *end) {
    std::size_t n = std::strlen(end);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

// Takes off four characters, so the name must already have passed a test for one of the
// extensions, which are all four long: "lab3.asm" gives "lab3".
std::string stem(const std::string &name) { return name.substr(0, name.size() - 4); }

// A hardware table: a logic simulator's table file, or a value change dump,
// which the checker reads as the table it gives.
bool is_table(const std::string &name) { return ends_with(name, ".tbl") || ends_with(name, ".vcd"); }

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

// For a link that is followed, the kind and the link count are those of its target. `target` is
// changed for links only. `links` is written only when the entry's status could be read and it is
// no link out of the root, so callers set it to 1 beforehand.
EntryKind kind_of(const std::string &path, const std::string &root, std::string &target,
                  nlink_t *links = nullptr) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return ENTRY_LINK_BROKEN;
    if (S_ISLNK(status.st_mode)) {
        target = real_path(path);
        if (target.empty()) return ENTRY_LINK_BROKEN;
        // The slash keeps a neighbour out: with the root "/in", the target "/inside/a.asm" differs
        // from "/in/" at the fourth character. A link to that root itself counts as leading out
        // too, as no slash follows in its target.
        if (target.compare(0, root.size() + 1, root + "/") != 0) {
            // Named as the link itself says, not by the grader's paths.
            char text[PATH_MAX];
            // readlink writes no terminating zero, so the text is built from the returned length.
            ssize_t n = readlink(path.c_str(), text, sizeof text);
            target = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
            return ENTRY_LINK_OUT;
        }
        if (stat(path.c_str(), &status) != 0) return ENTRY_LINK_BROKEN;
    }
    if (links != nullptr) *links = status.st_nlink;
    if (S_ISREG(status.st_mode)) return ENTRY_FILE;
    if (S_ISDIR(status.st_mode)) return ENTRY_FOLDER;
    return ENTRY_OTHER;
}

const char HARD_LINK[] = "a hard link: hand in a copy";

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
        if (name[0] == '.') {
            student.notes.push_back(name + ": a hidden file: left out");
            continue;
        }
        std::string target;
        nlink_t links = 1;
        EntryKind kind = kind_of(folder + "/" + entry + "/" + name, root, target, &links);
        // A hard link refuses the whole folder, while the other unsuitable entries are only left
        // out with a note. The notes are lost when the folder is refused, since the caller then
        // drops `student`.
        if (kind == ENTRY_FILE && links > 1) {
            reason = name + ": " + HARD_LINK;
            return false;
        }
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
    // The four checks from here on leave one program to grade and at most one table for the code
    // after them. Several .hex files are refused only without a source, because a source wins over
    // them.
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
                 (dumps ? " tables and dumps (" : " .tbl files (") +
                 listed(tables) + "): which one is the hardware's?";
        return false;
    }
    // With a source, machine code beside it is not used, and each such file gets a note.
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

// A submission's results go into a folder of its name, beside these two files in the output
// folder, so neither name can be a submission's.
bool is_output_name(const std::string &name) {
    return name == "index.html" || name == "grades.csv";
}

bool scan_submissions(const std::string &path, SubmissionsFolder &folder, std::string &trouble) {
    std::vector<std::string> names;
    std::string root = real_path(path);
    if (root.empty() || !list_folder(path, names)) {
        // Both calls leave their reason in errno, and a failure of the first skips the second, so
        // the reason is not overwritten.
        trouble = std::strerror(errno);
        return false;
    }
    if (root == "/") root.clear(); // the prefix test then takes every path
    // The entries that may be a student's, by the name they give: a source,
    // machine code, a table, a folder. A name is one submission only when it
    // has one of the first, second or fourth, and at most one table beside.
    struct Named {
        std::vector<std::string> sources, hexes, tables, folders;
    };
    // The map keeps names in byte order, and the submissions come out in it: "Bob" before "alice".
    std::map<std::string, Named> named;
    auto refuse = [&](const std::string &entry, const std::string &reason) {
        folder.refused.push_back({entry, reason});
    };
    for (const std::string &entry : names) {
        std::string target;
        nlink_t links = 1;
        EntryKind kind = kind_of(path + "/" + entry, root, target, &links);
        // The order of the tests decides the reason given: a hidden entry is refused as hidden
        // even when it is also a broken link, a folder or a source.
        if (entry[0] == '.') {
            refuse(entry, "a hidden file (its name begins with a dot): not a submission");
        } else if (kind == ENTRY_LINK_OUT || kind == ENTRY_LINK_BROKEN) {
            refuse(entry, link_reason(kind, target));
        } else if (kind == ENTRY_OTHER) {
            refuse(entry, "neither a regular file nor a folder");
        } else if (kind == ENTRY_FOLDER) {
            if (is_output_name(entry))
                refuse(entry, "a name the grader's own outputs take (" + entry + ")");
            else
                named[entry].folders.push_back(entry);
        } else if (!ends_with(entry, ".asm") && !ends_with(entry, ".hex") && !is_table(entry)) {
            refuse(entry, "neither NAME.asm, NAME.hex, NAME.tbl nor a folder");
        } else if (links > 1) {
            // Tested for files only: a folder's link count is normally above 1, through its own
            // "." and its subfolders.
            refuse(entry, HARD_LINK);
        } else {
            // The extension matches in either case but the stem does not: "Lab3.ASM" and
            // "lab3.tbl" give two names, and the table then stands without a program.
            std::string name = stem(entry);
            if (name.empty() || name == "." || name == "..")
                // "." and ".." name no folder of their own in the output folder.
                refuse(entry, "no name before the extension");
            else if (is_output_name(name))
                refuse(entry, "a name the grader's own outputs take (" + name + ")");
            else
                (ends_with(entry, ".asm")   ? named[name].sources
                 : ends_with(entry, ".hex") ? named[name].hexes
                                            : named[name].tables)
                    .push_back(entry);
        }
    }
    for (auto &[name, entries] : named) {
        std::vector<std::string> all;
        for (const std::vector<std::string> *kind :
             {&entries.sources, &entries.hexes, &entries.tables, &entries.folders})
            all.insert(all.end(), kind->begin(), kind->end());
        std::size_t programs = entries.sources.size() + entries.hexes.size();
        // alice.asm with alice.tbl counts one program and one table and is accepted. bob.asm with
        // bob/ counts two and is refused. carol/ with carol.tbl counts one, but is refused too,
        // because a folder is accepted only without a table beside it.
        bool one = programs + entries.folders.size() == 1 && entries.tables.size() <= 1 &&
                   (entries.folders.empty() || entries.tables.empty());
        if (!one && programs + entries.folders.size() == 0) {
            refuse(all[0], "a table without " + name + ".asm or " + name + ".hex beside it");
            for (std::size_t k = 1; k < all.size(); ++k)
                refuse(all[k], "a table without " + name + ".asm or " + name + ".hex beside it");
            continue;
        }
        if (!one) {
            // Which one is meant cannot be told: every entry of the name is named.
            std::sort(all.begin(), all.end());
            // For bob.asm and bob/ the reason begins "two entries for the name bob: bob/ and
            // bob.asm", since "bob" sorts before "bob.asm"; three entries are listed as "a, b and
            // c".
            std::string listed;
            for (std::size_t k = 0; k < all.size(); ++k) {
                // After the merge and the sort `all` no longer tells the kinds apart, so a folder
                // is looked up to get its slash.
                bool is_folder = std::find(entries.folders.begin(), entries.folders.end(),
                                           all[k]) != entries.folders.end();
                listed += (k == 0                ? ""
                           : k + 1 == all.size() ? " and "
                                                 : ", ") +
                          all[k] + (is_folder ? "/" : "");
            }
            std::string reason =
                (all.size() == 2 ? std::string("two") : std::to_string(all.size())) +
                " entries for the name " + name + ": " + listed + ": which one is the submission?";
            for (const std::string &entry : all)
                refuse(entry, reason);
            continue;
        }
        Submission student;
        student.name = name;
        if (!entries.folders.empty()) {
            student.entry = name;
            std::string reason;
            if (!read_student_folder(path, name, root, student, reason)) {
                refuse(name, reason);
                continue;
            }
        } else {
            // Exactly one program is left here, so the counts are equal only when it is a source.
            // The assignment after this one picks the field to fill in the same way.
            student.entry =
                programs == entries.sources.size() ? entries.sources[0] : entries.hexes[0];
            (entries.sources.empty() ? student.hex : student.source) = student.entry;
            if (!entries.tables.empty()) student.table = entries.tables[0];
        }
        folder.submissions.push_back(student);
    }
    // Refusals come from both passes, so they are put back in the order of their entries.
    std::sort(folder.refused.begin(), folder.refused.end(),
              [](const Refused &a, const Refused &b) { return a.entry < b.entry; });
    return true;
}
