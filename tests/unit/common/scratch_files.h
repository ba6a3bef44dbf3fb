// Scratch folders and their files, for the tests that make files.
#ifndef TESTS_UNIT_COMMON_SCRATCH_FILES_H
#define TESTS_UNIT_COMMON_SCRATCH_FILES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A scratch folder of its own for each test, removed with what it holds.
struct Scratch {
    std::string path;
    Scratch() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/output_file_test.XXXXXX";
        path = mkdtemp(name);
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string operator/(const std::string &entry) const { return path + "/" + entry; }
};

// A file that cannot be opened gives the same empty string as an empty one.
inline std::string contents(const std::string &name) {
    std::string text;
    if (std::FILE *file = std::fopen(name.c_str(), "rb")) {
        // An int keeps EOF apart from a byte of 0xFF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
    }
    return text;
}

inline void put(const std::string &name, const std::string &text, mode_t mode = 0644) {
    std::FILE *file = std::fopen(name.c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
    // The umask limits the mode a file is created with; setting it afterwards gives exactly the
    // requested bits.
    chmod(name.c_str(), mode);
}

inline std::vector<std::string> entries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

#endif
