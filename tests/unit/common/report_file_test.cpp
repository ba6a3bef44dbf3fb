/*
 * Checks that finish_reports returns 0 and stays silent when all text reached its file, and
 * returns 1 with one line on stderr naming the output when a write failed. The failures come from
 * /dev/full, a Linux device that opens normally but refuses the bytes once they are flushed.
 */
#include "common/report_file.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(FinishReports, SucceedQuietlyWhenEverythingWasWritten) {
    OutputFile out;
    out.stream = std::tmpfile();
    out.name = "report.html";
    std::fputs("<html>\n", out.stream);
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_reports(&out, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FinishReports, ReportAFullDeviceWithTheOutputsName) {
    OutputFile out;
    ASSERT_TRUE(begin_output(out, "/dev/full"));
    auto buffer = buffer_report(out.stream);
    std::fputs("<html>\n", out.stream); // sits in the buffer until the flush fails
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_reports(&out, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file: /dev/full could not be written\n");

    // Drops the name left from the first half; with it, the message would name /dev/full again.
    out = OutputFile{};
    out.stream = std::fopen("/dev/full", "w"); // named as standard output is
    std::fputs("x", out.stream);
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_reports(&out, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "file: standard output could not be written\n");
}
