// The grader's submissions scanner against a plain reading of its rules.
// Each two bytes of the input make one entry of a class folder in a scratch
// folder of its own: the first its kind (a file, a folder holding a source,
// a link to an entry before it, a link out of the folder, a link that leads
// nowhere, a pipe, a file with a second hard link), the second its name (a
// stem and an extension, from a few that collide in case and in stem). The
// scan must account for every entry exactly once; two entries for one name
// are refused together, each reason naming them all; a hidden entry and a
// hard link are never graded; the rest is graded, by name, once each.
#include "grader/submissions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

const char *const STEMS[] = {"a", "b", "A", ".a", "._a", "index.html", "x y", "."};
const char *const EXTENSIONS[] = {".asm", ".ASM", ".hex", ".HEX", ".tbl", ".TBL", "", ".txt"};

enum Kind { FILE_KIND, FOLDER, LINK_IN, LINK_OUT, LINK_NOWHERE, PIPE, HARD_LINK, KINDS };

struct Made {
    std::string name;
    Kind kind;     // as made
    Kind seen;     // what it leads to: FILE_KIND, FOLDER, or itself
    nlink_t links; // of a file
};

void put(const std::string &path) {
    if (std::FILE *file = std::fopen(path.c_str(), "w")) {
        std::fputs("halt\n", file);
        std::fclose(file);
    }
}

bool has_extension(const std::string &name, const char *extension) {
    std::size_t n = std::string(extension).size();
    return name.size() >= n && strcasecmp(name.c_str() + name.size() - n, extension) == 0;
}

bool names_in(const std::string &reason, const std::string &entry) {
    return reason.find(entry) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    char scratch_name[] = "/tmp/submissions-fuzz.XXXXXX";
    if (mkdtemp(scratch_name) == nullptr) return 0;
    std::string scratch = scratch_name, root = scratch + "/class", outside = scratch + "/outside";
    mkdir(root.c_str(), 0700);
    mkdir(outside.c_str(), 0700);
    put(outside + "/x.asm");
    std::vector<Made> made;
    for (std::size_t at = 0; at + 1 < size && made.size() < 24; at += 2) {
        Kind kind = static_cast<Kind>(data[at] % KINDS);
        std::string name =
            std::string(STEMS[data[at + 1] % 8]) + EXTENSIONS[(data[at + 1] / 8) % 8];
        std::string path = root + "/" + name;
        struct stat status;
        if (name == "." || lstat(path.c_str(), &status) == 0) continue;
        Made entry{name, kind, kind, 1};
        if (kind == FILE_KIND) {
            put(path);
        } else if (kind == FOLDER) {
            mkdir(path.c_str(), 0700);
            put(path + "/lab.asm");
            entry.seen = FOLDER;
        } else if (kind == LINK_IN) {
            const Made *target = nullptr;
            for (const Made &other : made)
                if (target == nullptr && (other.seen == FILE_KIND || other.seen == FOLDER))
                    target = &other;
            if (target == nullptr) continue;
            if (symlink(target->name.c_str(), path.c_str()) != 0) continue;
            entry.seen = target->seen;
            entry.links = target->links;
        } else if (kind == LINK_OUT) {
            if (symlink("../outside/x.asm", path.c_str()) != 0) continue;
        } else if (kind == LINK_NOWHERE) {
            if (symlink("missing", path.c_str()) != 0) continue;
        } else if (kind == PIPE) {
            if (mkfifo(path.c_str(), 0600) != 0) continue;
        } else {
            std::string other = outside + "/" + std::to_string(made.size());
            put(other);
            if (link(other.c_str(), path.c_str()) != 0) continue;
            entry.seen = FILE_KIND;
            entry.links = 2;
        }
        made.push_back(entry);
    }

    SubmissionsFolder folder;
    std::string trouble;
    require(scan_submissions(root, folder, trouble));

    // The plain reading: what each entry must come to.
    std::map<std::string, std::string> refused; // entry: what its reason must name ("" any)
    std::map<std::string, std::vector<std::string>> named;
    std::map<std::string, int> programs, tables, folders;
    for (const Made &entry : made) {
        const std::string &name = entry.name;
        bool file = entry.seen == FILE_KIND;
        bool source = has_extension(name, ".asm") || has_extension(name, ".hex");
        if (name[0] == '.') {
            refused[name] = "hidden";
        } else if (entry.seen == LINK_OUT || entry.seen == LINK_NOWHERE) {
            refused[name] = "symbolic link";
        } else if (entry.seen == PIPE) {
            refused[name] = "neither a regular file nor a folder";
        } else if (entry.seen == FOLDER) {
            if (name == "index.html") {
                refused[name] = "outputs";
                continue;
            }
            named[name].push_back(name);
            folders[name] += 1;
        } else if (file && !source && !has_extension(name, ".tbl")) {
            refused[name] = "neither";
        } else if (entry.links > 1) {
            refused[name] = "a hard link";
        } else {
            std::string stem = name.substr(0, name.size() - 4);
            if (stem == "index.html") {
                refused[name] = "outputs";
                continue;
            }
            named[stem].push_back(name);
            (source ? programs : tables)[stem] += 1;
        }
    }
    std::set<std::string> graded;
    for (const auto &[stem, entries] : named) {
        int p = programs[stem], t = tables[stem], f = folders[stem];
        bool one = p + f == 1 && t <= 1 && (f == 0 || t == 0);
        if (one) {
            graded.insert(stem);
            continue;
        }
        for (const std::string &entry : entries)
            refused[entry] = p + f == 0 ? "a table without" : "entries for the name " + stem;
    }

    // Every entry accounted for, once.
    std::map<std::string, int> seen;
    for (const Refused &entry : folder.refused)
        seen[entry.entry] += 1;
    std::vector<std::string> names;
    for (const Submission &student : folder.submissions) {
        names.push_back(student.name);
        require(student.name[0] != '.');
        for (const std::string *file : {&student.source, &student.hex, &student.table})
            if (!file->empty() && file->find('/') == std::string::npos) seen[*file] += 1;
        if (student.source.find('/') != std::string::npos ||
            student.hex.find('/') != std::string::npos)
            seen[student.entry] += 1;
    }
    require(std::is_sorted(names.begin(), names.end()) &&
            std::adjacent_find(names.begin(), names.end()) == names.end());
    for (const Made &entry : made)
        require(seen[entry.name] == 1);
    require(seen.size() == made.size());
    // Each refused as the rules say, its reason naming every entry of its name.
    for (const Refused &entry : folder.refused) {
        auto expected = refused.find(entry.entry);
        if (expected == refused.end()) {
            // Only a folder of the grader's kind may be refused for what it holds.
            require(graded.count(entry.entry) == 1 && folders[entry.entry] == 1);
            graded.erase(entry.entry);
            continue;
        }
        require(names_in(entry.reason, expected->second));
        if (expected->second.compare(0, 12, "entries for ") == 0) {
            std::string stem = expected->second.substr(21);
            for (const std::string &other : named[stem])
                require(names_in(entry.reason, other));
        }
    }
    require(std::set<std::string>(names.begin(), names.end()) == graded);
    require(std::system(("rm -rf '" + scratch + "'").c_str()) == 0);
    return 0;
}
