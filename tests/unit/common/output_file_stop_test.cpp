// The writer built to raise SIGINT between naming a temporary and renaming
// it over the target: the stop waits until the output is in place, so no
// temporary is left; one that came before placing leaves the old file.
#include "common/output_file.h"
#include "tests/unit/common/scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// In a child: replaces `name`'s "old" with "new"; with `stopped_before`, a
// SIGINT is pending already when the output is placed. The child's status.
int replace_in_child(const std::string &name, bool stopped_before) {
    put(name, "old");
    pid_t child = fork();
    if (child == 0) {
        OutputFile out;
        if (!begin_output(out, name.c_str())) _exit(3);
        std::fputs("new", out.stream);
        if (!close_output(out)) _exit(3);
        if (stopped_before) {
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, SIGINT);
            sigprocmask(SIG_BLOCK, &stop, nullptr);
            std::raise(SIGINT);
        }
        _exit(place_outputs(&out, 1) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

TEST(OutputFileStop, AStopBetweenNamingAndRenamingWaitsForTheRenameAndLeavesNoTemporary) {
    Scratch dir;
    std::string name = dir / "page.html";
    int status = replace_in_child(name, false);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"page.html"});
    EXPECT_EQ(contents(name), "new");
}

TEST(OutputFileStop, AStopBeforePlacingLeavesTheOldFileAndNoTemporary) {
    Scratch dir;
    std::string name = dir / "page.html";
    int status = replace_in_child(name, true);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"page.html"});
    EXPECT_EQ(contents(name), "old");
}
