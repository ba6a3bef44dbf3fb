// The output folder's submission folders, replaced whole: each NAME/ of a run
// is built beside the old one, under a name of the grader's own, and swapped
// in only once the whole batch is graded, so that a run stopped at any moment
// leaves every NAME/ as the last run left it, or as this run made it.
//
// Every name under the output folder is opened from the folder's descriptor,
// one entry at a time, without following a link: a link planted where NAME/
// goes is replaced, never written through.
#ifndef GRADER_STAGING_H
#define GRADER_STAGING_H

#include <string>
#include <vector>

// The name a submission's new folder has until it is swapped in:
// ".tavrin-new-PID-INDEX", which no submission's name can be.
std::string staging_name(std::size_t index);

// Whether `name` is a staging folder of any run (one that was killed leaves
// its folders behind).
bool is_staging_name(const std::string &name);

// Whether `name` is a file the grader writes into a submission's folder.
bool is_grader_file(const std::string &name);

// Makes the staging folder `name` in the folder open at `out`; false, with the
// reason, when it cannot be made.
bool make_staging(int out, const std::string &name, std::string &trouble);

// The folder `name` in the folder open at `out`, opened without following a
// link; -1 (errno set) when it is no folder.
int open_folder(int out, const std::string &name);

// Removes the grader's files from the folder `name`, and the folder when that
// leaves it empty: what a staging folder or an old NAME/ holds.
void clear_folder(int out, const std::string &name);

// Removes from the staging folder `name` what a child stopped midway leaves:
// a temporary of the output writer, a link it made to the table.
void clear_strays(int out, const std::string &name);

// Puts the staging folder `staged` in the place of NAME/: what else the old
// NAME/ holds (a file of the instructor's) is moved into the new one first,
// then the two are exchanged in one step, and the old one cleared. False,
// with the reason, when it cannot be placed (the staging folder is left).
bool swap_in(int out, const std::string &staged, const std::string &name, std::string &trouble);

// The staging folders of runs that were killed (their process is gone), cleared.
void clear_old_staging(int out);

// The grader's folders (holding results.json) of the output folder that no
// name of `names` (sorted) takes: left over from entries no longer in the
// submissions folder.
std::vector<std::string> left_over_folders(int out, const std::vector<std::string> &names);

#endif
