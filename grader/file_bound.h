// The bounds on what a submission makes the grader read and write.
//
// A file handed in is read up to INPUT_BOUND_MIB; the files the grader writes
// for it (its listing, its reports) may reach FILE_BOUND_MIB, a bound for
// runaway output, far above what an input of the first bound gives. A child
// that reaches it ends with a status naming the file, so that the verdict
// says which of the grader's files grew: the student writes no file.
#ifndef GRADER_FILE_BOUND_H
#define GRADER_FILE_BOUND_H

#include <cstddef>
#include <string>

constexpr long INPUT_BOUND_MIB = 64;
constexpr long FILE_BOUND_MIB = 256;
// The listings the grader makes and reads back, of sources within the input
// bound: a row adds its address and word to each source line, so a source
// of short lines may make a listing twice its length.
constexpr std::size_t LISTING_BOUND = std::size_t(2 * INPUT_BOUND_MIB) << 20;

// Ends the grading child with the status that names `name` (one of
// SUBMISSION_FILES; any other name gives the first free status).
[[noreturn]] void stop_at_file_bound(const std::string &name);

// The file a child's exit status names, or empty when it names none.
std::string file_at_bound(int exit_status);

#endif
