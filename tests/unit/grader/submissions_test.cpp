/*
 * Fills a scratch folder with clashing, hidden, linked and ordinary entries, scans it once, and
 * checks both halves of the result: what was refused and why, and which submissions remain with
 * their notes and tables.
 */
#include "grader/submissions.h"
#include "tests/unit/common/scratch_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every entry is accounted for: two entries for one name are refused
// together, each naming both; hidden files and hard links are not graded.
TEST(Submissions, EveryEntryIsAccountedForAndNoNameIsSettledSilently) {
    // max.asm and max.ASM differ only in case, so the file system under the scratch folder has to
    // tell case apart.
    Scratch class_folder;
    for (const char *name :
         {"max.asm", "max.ASM", "lea.asm", "lea.tbl", "lea.TBL", "bo.asm", "bo.hex", "cy.asm",
          "._ada.asm", "ada.asm", "ok.asm", "ok.tbl", "hard.asm", "solo.TBL"})
        put(class_folder / name, "halt\n");
    for (const char *name : {"cy", "dee"})
        mkdir((class_folder / name).c_str(), 0700);
    put(class_folder / "cy/cy.asm", "halt\n");
    put(class_folder / "dee/dee.asm", "halt\n");
    put(class_folder / "dee/._dee.asm", "halt\n");
    // The second name raises the link count of hard.asm, which gets it refused; dee is still
    // accepted.
    ASSERT_EQ(link((class_folder.path + "/hard.asm").c_str(),
                   (class_folder.path + "/dee/copy.txt").c_str()),
              0);
    SubmissionsFolder scanned;
    std::string trouble;
    ASSERT_TRUE(scan_submissions(class_folder.path, scanned, trouble)) << trouble;

    // Keyed by entry name, so the order in which the scan reports refusals does not matter.
    std::map<std::string, std::string> refused;
    for (const Refused &entry : scanned.refused)
        refused[entry.entry] = entry.reason;
    // Names inside a reason are in byte order, capitals first: max.ASM before max.asm.
    const std::string max = "two entries for the name max: max.ASM and max.asm: which one is "
                            "the submission?";
    const std::string lea = "3 entries for the name lea: lea.TBL, lea.asm and lea.tbl: which "
                            "one is the submission?";
    const std::map<std::string, std::string> expected = {
        {"max.asm", max},
        {"max.ASM", max},
        {"lea.asm", lea},
        {"lea.tbl", lea},
        {"lea.TBL", lea},
        {"bo.asm", "two entries for the name bo: bo.asm and bo.hex: which one is the submission?"},
        {"bo.hex", "two entries for the name bo: bo.asm and bo.hex: which one is the submission?"},
        {"cy.asm", "two entries for the name cy: cy/ and cy.asm: which one is the submission?"},
        {"cy", "two entries for the name cy: cy/ and cy.asm: which one is the submission?"},
        {"._ada.asm", "a hidden file (its name begins with a dot): not a submission"},
        {"hard.asm", "a hard link: hand in a copy"},
        {"solo.TBL", "a table without solo.asm or solo.hex beside it"},
    };
    // Whole maps are compared, so a refusal too many fails just like a missing one.
    EXPECT_EQ(refused, expected);

    ASSERT_EQ(scanned.submissions.size(), 3u);
    EXPECT_EQ(scanned.submissions[0].name, "ada");
    EXPECT_EQ(scanned.submissions[1].name, "dee");
    EXPECT_EQ(scanned.submissions[1].source, "dee/dee.asm");
    // Inside a student's folder a hidden file only earns a note; at the top level it is refused as
    // an entry.
    EXPECT_EQ(scanned.submissions[1].notes,
              std::vector<std::string>{"._dee.asm: a hidden file: left out"});
    EXPECT_EQ(scanned.submissions[2].name, "ok");
    // A table beside its source is no clash: ok.asm and ok.tbl make one submission.
    EXPECT_EQ(scanned.submissions[2].table, "ok.tbl");
}

} // namespace
