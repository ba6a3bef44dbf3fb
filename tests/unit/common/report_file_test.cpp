#include "report_file.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(FinishReport, SucceedsQuietlyWhenEverythingWasWritten) {
    std::FILE *out = std::tmpfile();
    std::fputs("<html>\n", out);
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_report(out, "report.html"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FinishReport, ReportsAFullDeviceWithTheOutputsName) {
    std::FILE *out = std::fopen("/dev/full", "w");
    ASSERT_NE(out, nullptr);
    auto buffer = buffer_report(out);
    std::fputs("<html>\n", out); // sits in the buffer until the flush fails
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_report(out, "/dev/full"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "file: /dev/full could not be written\n");

    out = std::fopen("/dev/full", "w");
    std::fputs("x", out);
    testing::internal::CaptureStderr();
    EXPECT_EQ(finish_report(out, nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "file: standard output could not be written\n");
}
