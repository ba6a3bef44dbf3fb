// The output folder, checked before anything in it is written or removed.
#ifndef GRADER_OUT_FOLDER_H
#define GRADER_OUT_FOLDER_H

#include "grader/submissions.h"

#include <string>
#include <vector>

struct OutFolder {
    int descriptor = -1;                // the output folder, open
    std::vector<std::string> left_over; // NAME/ folders of entries gone from the class
};

// The names a class's entries take in the output folder: each submission's,
// and each entry not graded by its own name and its name less the extension.
std::vector<std::string> entry_names(const SubmissionsFolder &folder);

// Opens the output folder `path` (as given: `name`) for `folder`'s
// submissions. False, with one line in `trouble`, when a file that is no
// folder stands where a submission's folder goes, or something that is no
// regular file where index.html or grades.csv goes (`class_names` given: a
// class run). Staging folders of a run that was killed are cleared, and with
// `class_names`, the folders no entry of the class takes are listed.
bool open_out_folder(const char *name, const std::string &path, const SubmissionsFolder &folder,
                     const std::vector<std::string> *class_names, OutFolder &place,
                     std::string &trouble);

#endif
