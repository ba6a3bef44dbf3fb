#include "grader/file_bound.h"

#include "grader/grade_one.h"

#include <unistd.h>

namespace {

// Above the statuses a child ends with otherwise (0, and 3 for a lost pipe).
constexpr int FIRST_STATUS = 64;

} // namespace

void stop_at_file_bound(const std::string &name) {
    int k = 0;
    while (SUBMISSION_FILES[k] != nullptr && name != SUBMISSION_FILES[k])
        ++k;
    _exit(FIRST_STATUS + k);
}

std::string file_at_bound(int exit_status) {
    int k = 0;
    for (; SUBMISSION_FILES[k] != nullptr; ++k)
        if (exit_status == FIRST_STATUS + k) return SUBMISSION_FILES[k];
    return exit_status == FIRST_STATUS + k ? "one of its files" : "";
}
