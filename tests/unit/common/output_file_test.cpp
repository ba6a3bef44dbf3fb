/*
 * Checks that an output shows up under its name whole or not at all. An output goes through
 * begin_output, writing to its stream, close_output and place_outputs, in that order;
 * abandon_output gives it up instead. Each test works in a Scratch folder and lists its entries at
 * the end, where a temporary left behind would show. Pipes, devices and descriptor names are the
 * exception: they are written into directly, as there is no file to replace.
 */
#include "common/output_file.h"
#include "tests/unit/common/scratch_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {



// The mask keeps the permission bits and drops the file type. stat follows links, so a link
// reports the mode of the file it leads to; 0 means that stat failed.
mode_t mode_of(const std::string &name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// lstat looks at the link itself, so a dangling link counts as well.
bool is_link(const std::string &name) {
    struct stat status;
    return lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Begins, writes, closes and places one output; true when all went well.
bool write_whole(const std::string &name, const std::string &text) {
    OutputFile out;
    if (!begin_output(out, name.c_str())) return false;
    std::fputs(text.c_str(), out.stream);
    // An output that fails to close is never handed to place_outputs. The tests that expect a
    // failure read errno right after this returns.
    return close_output(out) && place_outputs(&out, 1);
}

using Names = std::vector<std::string>;

} // namespace

TEST(OutputFile, NewFileAppearsOnlyWhenPlacedWithTheModeOpenGives) {
    Scratch dir;
    // A mask of 027 turns the usual 0666 for a new file into 0640, the mode expected below.
    mode_t old_mask = umask(027);
    OutputFile out;
    ASSERT_TRUE(begin_output(out, (dir / "page.html").c_str()));
    std::fputs("<HTML>", out.stream);
    ASSERT_TRUE(close_output(out));
    EXPECT_EQ(contents(dir / "page.html"), ""); // nothing under the name yet
    ASSERT_TRUE(place_outputs(&out, 1));
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    umask(old_mask);
    EXPECT_EQ(contents(dir / "page.html"), "<HTML>");
    EXPECT_EQ(mode_of(dir / "page.html"), 0640u);
    EXPECT_EQ(entries(dir.path), Names{"page.html"});
}

TEST(OutputFile, AnAbandonedOutputLeavesTheOldFileWholeAndNoOther) {
    Scratch dir;
    put(dir / "page.html", "old page\n");
    OutputFile out;
    ASSERT_TRUE(begin_output(out, (dir / "page.html").c_str()));
    std::fputs("half a new", out.stream);
    // Forces the bytes out of the stream's buffer, so that a file with content has to be given up,
    // not an empty one.
    std::fflush(out.stream);
    abandon_output(out);
    EXPECT_EQ(contents(dir / "page.html"), "old page\n");
    EXPECT_EQ(entries(dir.path), Names{"page.html"});

    // The same OutputFile can be begun again once it has been abandoned.
    ASSERT_TRUE(begin_output(out, (dir / "new.html").c_str()));
    abandon_output(out); // a failed run leaves no new empty file
    EXPECT_EQ(entries(dir.path), Names{"page.html"});
}

TEST(OutputFile, OneFailedOutputKeepsEveryOutputOfTheRunOutOfPlace) {
    Scratch dir;
    put(dir / "summary.json", "old summary\n");
    OutputFile outputs[2];
    // /dev/full opens like any file, but each write to it fails for want of space. The few bytes
    // may sit in the buffer until the close, which is why close_output must report the failure.
    ASSERT_TRUE(begin_output(outputs[0], "/dev/full"));
    ASSERT_TRUE(begin_output(outputs[1], (dir / "summary.json").c_str()));
    std::fputs("report", outputs[0].stream);
    std::fputs("new summary", outputs[1].stream);
    EXPECT_FALSE(close_output(outputs[0]));
    EXPECT_TRUE(close_output(outputs[1]));
    // The second output closed well and is held back all the same; its temporary has to go too, as
    // the entries show.
    EXPECT_FALSE(place_outputs(outputs, 2));
    EXPECT_EQ(contents(dir / "summary.json"), "old summary\n");
    EXPECT_EQ(entries(dir.path), Names{"summary.json"});
}

TEST(OutputFile, AnExistingFileKeepsItsMode) {
    Scratch dir;
    put(dir / "private.html", "old", 0600);
    // A common mask of 022 would take away the group's write bit, so 0664 survives only if the old
    // file's mode is carried over.
    put(dir / "shared.html", "old", 0664);
    ASSERT_TRUE(write_whole(dir / "private.html", "new"));
    ASSERT_TRUE(write_whole(dir / "shared.html", "new"));
    EXPECT_EQ(mode_of(dir / "private.html"), 0600u);
    EXPECT_EQ(mode_of(dir / "shared.html"), 0664u);
    EXPECT_EQ(contents(dir / "private.html"), "new");
}

TEST(OutputFile, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    Scratch dir;
    mkdir((dir / "real").c_str(), 0755);
    put(dir / "real/page.html", "old", 0600);
    // A relative target counts from the folder of the link, not from the current directory of the
    // test.
    symlink("real/page.html", (dir / "page.html").c_str());
    symlink("page.html", (dir / "again.html").c_str()); // a link to a link
    // Leads to a file that does not exist yet: writing creates it there and leaves the link as it
    // is.
    symlink("real/../real/new.html", (dir / "dangling.html").c_str());
    ASSERT_TRUE(write_whole(dir / "again.html", "new"));
    EXPECT_TRUE(is_link(dir / "page.html"));
    EXPECT_TRUE(is_link(dir / "again.html"));
    EXPECT_EQ(contents(dir / "real/page.html"), "new");
    EXPECT_EQ(mode_of(dir / "real/page.html"), 0600u);
    ASSERT_TRUE(write_whole(dir / "dangling.html", "made"));
    EXPECT_TRUE(is_link(dir / "dangling.html"));
    EXPECT_EQ(contents(dir / "real/new.html"), "made");
    EXPECT_EQ(entries(dir / "real"), (Names{"new.html", "page.html"}));
}

TEST(OutputFile, ANameIntoTheDescriptorFolderWritesThroughTheDescriptor) {
    Scratch dir;
    put(dir / "stream.txt", "kept ");
    // Appending makes each output land behind the one before, however the descriptor is reached.
    int fd = open((dir / "stream.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    std::string number = std::to_string(fd);
    symlink(("/proc/self/fd/" + number).c_str(), (dir / "out").c_str());
    // Makes the descriptor folder itself reachable through a link, so the name gives no hint of
    // /dev/fd.
    symlink("/dev/fd", (dir / "fds").c_str());
    ASSERT_TRUE(write_whole(dir / "out", "one "));
    ASSERT_TRUE(write_whole("/dev/fd/" + number, "two "));
    ASSERT_TRUE(write_whole(dir / "fds/" + number, "three"));
    EXPECT_TRUE(is_link(dir / "out"));
    // A closed descriptor would give -1 here. 0 also says that it is not marked close-on-exec,
    // just as it was opened.
    EXPECT_EQ(fcntl(fd, F_GETFD), 0) << "the descriptor stays open";
    close(fd);
    EXPECT_EQ(contents(dir / "stream.txt"), "kept one two three"); // never truncated
    EXPECT_EQ(entries(dir.path), (Names{"fds", "out", "stream.txt"}));
    // The number no longer names an open descriptor, so there is nothing to write through.
    EXPECT_FALSE(write_whole("/dev/fd/" + number, "closed"));
    EXPECT_EQ(errno, EBADF);
}

TEST(OutputFile, APipeIsWrittenIntoNeverReplaced) {
    Scratch dir;
    std::string fifo = dir / "pipe";
    mkfifo(fifo.c_str(), 0600);
    // The reader comes first and does not block. Opening a pipe for writing waits for a reader,
    // and this one thread could not supply it later.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_TRUE(write_whole(fifo, "through"));
    char got[16] = {};
    // 7 is the length of "through". The bytes wait in the pipe after the writer has closed it,
    // because the reader is still open.
    EXPECT_EQ(read(reader, got, sizeof got), 7);
    close(reader);
    struct stat status;
    ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(write_whole("/dev/null", "gone"));
}

TEST(OutputFile, WhatCannotBeWrittenIsRefusedAndNothingIsCreated) {
    Scratch dir;
    OutputFile out;
    EXPECT_FALSE(begin_output(out, dir.path.c_str()));
    // errno is checked directly after each refusal, before another call can change it.
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(begin_output(out, (dir / "missing/page.html").c_str()));
    EXPECT_EQ(errno, ENOENT);
    // A link to itself, which can never be resolved.
    symlink("loop", (dir / "loop").c_str());
    EXPECT_FALSE(begin_output(out, (dir / "loop").c_str()));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(entries(dir.path), Names{"loop"});
}

// What a user may not write: checked as a user, which the superuser becomes
// in a child process for it (the superuser may write anything).
TEST(OutputFile, AFileOrFolderTheUserMayNotWriteIsRefusedAndSoIsAFileInOne) {
    Scratch dir;
    // Others may enter and read the folder, so the child below reaches the files after giving up
    // its rights and is stopped by the permissions under test alone.
    chmod(dir.path.c_str(), 0755); // the user may not make files here
    put(dir / "read-only.html", "old", 0444);
    put(dir / "shared.html", "old", 0666);
    if (geteuid() != 0) { // the folder is the user's own: only the file can be tested
        OutputFile out;
        EXPECT_FALSE(begin_output(out, (dir / "read-only.html").c_str()));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(contents(dir / "read-only.html"), "old");
        return;
    }
    // The superuser cannot take its rights back after setuid, so a child gives them up and the
    // test process keeps its own. Expectations failing in the child would not reach the parent;
    // the exit status carries the result.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user has changed, the process may no longer change its
        // group. Status 2 marks a failed switch, 1 a failed check.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        OutputFile out;
        // The && makes sure errno is read after begin_output has returned.
        bool refused = !begin_output(out, (dir / "read-only.html").c_str()) && errno == EACCES;
        refused = refused && !begin_output(out, (dir / "new.html").c_str()) && errno == EACCES;
        // A file the user may write, in a folder they may not: not written in
        // place, where a kill would leave it cut, but refused, saying why.
        bool kept = !begin_output(out, (dir / "shared.html").c_str()) && errno == EACCES &&
                    out.refusal == "cannot make a temporary file in " + dir.path +
                                       "/: Permission denied; the output is written whole or "
                                       "not at all, so write it into a folder you may write";
        _exit(refused && kept ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(dir / "read-only.html"), "old");
    EXPECT_EQ(contents(dir / "shared.html"), "old");
    EXPECT_EQ(entries(dir.path), (Names{"read-only.html", "shared.html"}));
}

TEST(OutputFile, NamesAsLongAsANameMayBeGetATemporary) {
    Scratch dir;
    // 255 bytes is the longest file name common Linux file systems take. A temporary named by
    // adding to the target's name would not fit at 255, and at 244 or 250 only with a short
    // addition.
    for (std::size_t length : {244u, 250u, 255u}) {
        std::string name = dir / std::string(length, 'n');
        put(name, "old");
        ASSERT_TRUE(write_whole(name, "new")) << length;
        EXPECT_EQ(contents(name), "new");
    }
    // One byte more is refused for the name itself, not for its temporary.
    EXPECT_FALSE(write_whole(dir / std::string(256, 'n'), "none"));
    EXPECT_EQ(errno, ENAMETOOLONG);
}

// The no-follow mode: a link where the output goes is replaced and what it
// leads to is untouched; a regular file is replaced; a pipe or a folder, and
// a name of more than one entry, are refused with nothing created.
TEST(OutputFile, TheNoFollowModeReplacesALinkAndNeverWritesThroughIt) {
    Scratch dir;
    put(dir / "victim", "keep");
    put(dir / "old.html", "old");
    ASSERT_EQ(symlink("victim", (dir / "page.html").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    // begin_output_in looks its names up in this open folder, so it gets bare names, not paths.
    int folder = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // A link, a regular file and a name not yet taken, in this order; all three must end as
    // regular files.
    for (const char *name : {"page.html", "old.html", "new.html"}) {
        OutputFile out;
        ASSERT_TRUE(begin_output_in(out, folder, name)) << name;
        std::fputs("new", out.stream);
        ASSERT_TRUE(close_output(out));
        ASSERT_TRUE(place_outputs(&out, 1)) << name;
        EXPECT_FALSE(is_link(dir / name)) << name;
        EXPECT_EQ(contents(dir / name), "new") << name;
    }
    EXPECT_EQ(contents(dir / "victim"), "keep");
    const struct {
        const char *name;
        // The error tells the reasons apart: EEXIST for a pipe in the way, EISDIR for a folder,
        // EINVAL for a name that is not exactly one entry.
        int error;
    } refused[] = {{"pipe", EEXIST}, {"sub", EISDIR}, {"sub/x", EINVAL}, {"", EINVAL}};
    for (const auto &one : refused) {
        OutputFile out;
        EXPECT_FALSE(begin_output_in(out, folder, one.name)) << one.name;
        EXPECT_EQ(errno, one.error) << one.name;
    }
    close(folder);
    EXPECT_EQ(entries(dir.path),
              (Names{"new.html", "old.html", "page.html", "pipe", "sub", "victim"}));
    // Still empty, so the refused "sub/x" made nothing in there.
    EXPECT_EQ(entries(dir / "sub"), Names{});
}
