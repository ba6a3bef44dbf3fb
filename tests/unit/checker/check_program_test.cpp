// The checker's typed entry point on real files: the verdict or the trouble
// comes back as a value, and nothing is written, the page included, which is
// the caller's to write.
#include "checker/driver.h"
#include "tests/tools/model_table.h"
#include "tests/unit/checker/check_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// An ASSERT in a helper returns from the helper alone, so a file that could not be opened is
// reported here while the test carries on.
void put(const fs::path &path, const std::string &text) {
    std::FILE *file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

TEST(CheckProgram, GivesTheVerdictOrTheTroubleAndWritesNothing) {
    // mkdtemp replaces the six X in place, so the name must be a writable array; the new folder
    // starts empty, which the count of files at the end relies on.
    char folder_name[] = "/tmp/check_program_XXXXXX";
    ASSERT_NE(mkdtemp(folder_name), nullptr);
    fs::path folder = folder_name;
    const std::vector<Word> words = {0x2481, 0x2482, HALT_WORD}; // addi r1, r1, 1 twice, halt
    put(folder / "p.hex", "2481\n2482\ne071\n");
    // The table is written from the model's run of the same words as p.hex, so the two must agree.
    put(folder / "t.tbl", table_text(rows_from_model(run_model(words), {}), {}));
    // The options hold plain pointers into these strings, which therefore have to outlive both
    // calls of check_program.
    std::string hex = (folder / "p.hex").string(), table = (folder / "t.tbl").string();
    std::string page = (folder / "page.html").string(), missing = (folder / "no.tbl").string();

    CheckOptions options;
    options.hex_name = hex.c_str();
    options.table_name = table.c_str();
    options.report = page.c_str();
    CheckOutcome same = check_program(options);
    EXPECT_EQ(same.status, CHECK_SAME);
    EXPECT_EQ(same.trouble, "");
    EXPECT_EQ(verdict_line(same.run->context).compare(0, 6, "same: "), 0);

    // Just the table name changes; the trouble must come back as the missing path followed by the
    // system's text for the error.
    options.table_name = missing.c_str();
    CheckOutcome trouble = check_program(options);
    EXPECT_EQ(trouble.status, CHECK_TROUBLE);
    EXPECT_EQ(trouble.trouble, missing + ": No such file or directory");
    EXPECT_EQ(check_trouble_line(trouble.trouble),
              "tavrin-check: " + missing + ": No such file or directory");

    // A report page was asked for by name, yet the folder must still hold p.hex and t.tbl alone.
    int files = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "only the two inputs: no page, no verdict file";
    fs::remove_all(folder);
}

} // namespace
