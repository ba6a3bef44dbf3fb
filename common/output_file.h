// Writing an output file so that no fault leaves it broken or half written.
//
// A regular file is written to a new file in the same folder and renamed over
// the name only when the run's outputs are all complete, so a killed or failed
// run leaves the old file whole, and a reader never sees half of one. The new
// file gets the old one's mode (and, where the system allows, its owner), or
// for a new name the mode open() gives, 0666 less the umask. A symbolic link
// is followed: the file it leads to is replaced, the link stays.
//
// A regular file is never written in place: when no new file can be made
// beside it (a folder the user may not write, a read-only file system), the
// output is refused before anything is written, and `refusal` says why and
// what to do.
//
// Whatever is not a regular file is written into where it is, never replaced:
// a device or a pipe is opened for writing; /dev/stdout, /dev/stderr, and any
// name leading into /dev/fd or /proc/self/fd, are written through the
// program's own descriptor of that number, with no reopening and no
// truncation, so that what leaves on the program's streams stays in order.
//
// One run's outputs go together: begin each, write it, close each, then place
// them all, or, when any failed, abandon them all.
//
//     OutputFile out;
//     if (!begin_output(out, name)) ... refused: errno says why
//     write on out.stream ...
//     bool ok = close_output(out);
//     ok = ok && place_outputs(&out, 1);   // else abandon_output(out)
#ifndef COMMON_OUTPUT_FILE_H
#define COMMON_OUTPUT_FILE_H

#include <cstdio>
#include <fcntl.h>
#include <string>

struct OutputFile {
    const char *name = nullptr;  // as given, for messages; null for standard output
    std::FILE *stream = nullptr; // open from begin_output until close_output
                                 // (an unnamed temporary's until placed or abandoned)
    std::string target;          // the file that the temporary replaces
    std::string temporary;       // a named temporary; empty when written in place
    bool unnamed = false;        // the temporary has no name yet (O_TMPFILE)
    bool replaces = false;       // the target is an existing file (its data is flushed first)
    bool closed = false;         // close_output was called
    bool failed = false;         // a write or the close failed
    int folder = AT_FDCWD;       // names are relative to it (begin_output_in gives another)
    std::string refusal;         // why an existing file could not be replaced, and what
                                 // to do; empty for any other refusal
};

// Opens the output `name`, or standard output when `name` is null. False,
// with errno set and nothing created, when it cannot be written: a folder, a
// name in a missing or unwritable folder, a file the user may not write, a
// descriptor that is not open; or, `refusal` set, a file in a folder where no
// new file can be made.
bool begin_output(OutputFile &out, const char *name);

// The no-follow mode, for a program that writes into a folder others may
// write into too: `entry` is one name (no '/') in the folder open at the
// descriptor `folder` (AT_FDCWD: the current folder), and nothing is followed.
// A symbolic link there is replaced by the new file, never written through; a
// regular file is replaced as begin_output replaces it; a folder (EISDIR), a
// device or a pipe (EEXIST) is refused.
bool begin_output_in(OutputFile &out, int folder, const char *entry);

// Flushes and closes the stream; false when any write or the close failed.
// The output is not yet in place.
bool close_output(OutputFile &out);

// Renames every closed temporary of `outputs` over its target, when none of
// them failed; otherwise, or from the first rename that fails (errno set, the
// output marked failed), abandons the rest and returns false. A temporary
// that replaces a file has its data flushed first, while it has no name where
// the system allows: a rename over a file flushes it anyway, and a temporary
// named that long is one a kill may leave. SIGINT, SIGTERM and SIGHUP wait
// while the temporaries are named and renamed; one that came before leaves
// the old files in place and no temporary, and then takes its course.
bool place_outputs(OutputFile *outputs, int count);

// Closes the stream if still open (standard output too) and removes the
// temporary: the old file, or no file, stays in place.
void abandon_output(OutputFile &out);

#endif
