/*
 * Keeps a verdict behind the key it was graded against and gives it back only for the same key,
 * byte for byte. The writer puts the key's length, the key and the serialized verdict in one file;
 * the reader builds the same prefix, compares it and hands the rest to deserialize.
 */
#include "grader/verdict_file.h"

#include "grader/scoring.h"
#include "grader/staging.h"
#include "grader/whole_file.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

const char VERDICT_FILE[] = ".verdict";

// Order counts: the same builds listed the other way round make another key.
std::string answer_key(const std::vector<Expected> &expectations, const std::vector<bool> &builds) {
    std::string key;
    for (const Expected &e : expectations)
        key += e.text + "\t" + points_text(e.points) + "\t" + std::to_string(e.build) + "\n";
    for (bool forwarding : builds)
        key += forwarding ? "forwarding\n" : "no forwarding\n";
    return key;
}

bool write_verdict_file(int folder, const std::string &key, const Verdict &verdict,
                        std::string &trouble) {
    return write_whole_file(
        VERDICT_FILE,
        [&](std::FILE *out) {
            std::string record = std::to_string(key.size()) + ":" + key + serialize(verdict);
            std::fwrite(record.data(), 1, record.size(), out);
        },
        trouble, folder);
}

bool read_verdict_file(int out, const std::string &name, const std::string &key, Verdict &verdict) {
    int folder = open_folder(out, name);
    int fd = folder < 0 ? -1 : openat(folder, VERDICT_FILE, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // The file's descriptor stays open without the folder's.
    if (folder >= 0) close(folder);
    std::FILE *file = fd < 0 ? nullptr : fdopen(fd, "r");
    if (file == nullptr) {
        // When fdopen fails, the descriptor is still ours to close; otherwise fclose closes it.
        if (fd >= 0) close(fd);
        return false;
    }
    std::string record = read_whole_stream(file);
    std::fclose(file);
    std::string prefix = std::to_string(key.size()) + ":" + key;
    // A record shorter than the prefix compares unequal, so substr never starts past its end.
    return record.compare(0, prefix.size(), prefix) == 0 &&
           deserialize(record.substr(prefix.size()), verdict);
}
