// The submissions folder and the output folder kept apart: the grader
// removes and replaces files in the one, and only reads the other.
#ifndef GRADER_OVERLAP_H
#define GRADER_OVERLAP_H

#include <string>

// The absolute path `name` stands for, its links resolved; for a name that
// does not exist yet, its folder's resolved and the last entry kept. Empty
// when even its folder cannot be resolved.
std::string resolved_path(const char *name);

// False, with one line naming both folders in `trouble`, when the output
// folder `out` (resolved as resolved_path gives it; `out_name` as given) is
// the submissions folder `submissions`, lies inside it or holds it.
bool folders_apart(const char *submissions_name, const std::string &submissions,
                   const char *out_name, const std::string &out, std::string &trouble);

#endif
