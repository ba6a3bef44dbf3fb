// The submissions folder: which entries are students, and what each handed in.
//
// Each entry of the folder is one student:
//   NAME.asm            a source
//   NAME.hex            machine code instead of a source (hardware-only labs)
//   NAME/               a folder holding one .asm (or, instead, one .hex) and
//                       optionally one hardware table .tbl (or dump .vcd)
// A top-level NAME.tbl (or NAME.vcd) beside NAME.asm or NAME.hex is that student's table.
// Two entries for one NAME (names differing in the case of the extension, a
// source beside machine code, two tables, either beside NAME/) are refused
// together, each with a reason naming all of them. Every other entry is
// listed with the reason it is not graded: nothing is skipped silently. A
// hidden entry (a leading dot, as a copier's "._NAME.asm") is no submission,
// and a file with more than one hard link is not read: it may be anyone's. A symbolic link is
// followed only when it leads to a place inside the folder; one that leads out is listed, not
// followed. Order is by name, byte by byte, the same on every run.
#ifndef GRADER_SUBMISSIONS_H
#define GRADER_SUBMISSIONS_H

#include <string>
#include <vector>

struct Submission {
    std::string name;               // the student's name: the entry's, without .asm or .hex
    std::string entry;              // the entry's own name in the folder
    std::string source;             // the .asm's path, relative to the folder; empty: none
    std::string hex;                // the .hex's path when there is no source; empty: none
    std::string table;              // the .tbl's (or .vcd's) path; empty: none
    std::vector<std::string> notes; // what was left out of it, and why
};

// An entry that is no submission, and why.
struct Refused {
    std::string entry;
    std::string reason;
};

struct SubmissionsFolder {
    std::vector<Submission> submissions; // by name
    std::vector<Refused> refused;        // by entry name
};

// Reads the folder `path`. False, with `trouble` said, when it cannot be read.
bool scan_submissions(const std::string &path, SubmissionsFolder &folder, std::string &trouble);

// The names the grader writes into its output folder itself: a submission
// named so is refused.
bool is_output_name(const std::string &name);

#endif
