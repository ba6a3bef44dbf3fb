// Each submission's verdict kept beside its files (NAME/.verdict),
// with the answer it was graded against, so that --results-only NAME can
// write the class files again with NAME's new row and every other row as the
// class run left it: the class files never contradict a submission's files.
#ifndef GRADER_VERDICT_FILE_H
#define GRADER_VERDICT_FILE_H

#include "grader/expectations.h"
#include "grader/verdict.h"

#include <string>
#include <vector>

extern const char VERDICT_FILE[];

// What a verdict was graded against: the expectations, with their points,
// and the builds.
std::string answer_key(const std::vector<Expected> &expectations, const std::vector<bool> &builds);

// Writes the verdict into the folder open at `folder`; false, with the
// reason, when it cannot be written.
bool write_verdict_file(int folder, const std::string &key, const Verdict &verdict,
                        std::string &trouble);

// The verdict kept in the folder `name` of the folder open at `out`; false
// when there is none, or it was graded against another answer than `key`.
bool read_verdict_file(int out, const std::string &name, const std::string &key, Verdict &verdict);

#endif
