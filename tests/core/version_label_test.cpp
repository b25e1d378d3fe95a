#include "core/version_label.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct VersionCase {
    const char* caption;
    int major;
    int minor;
    int revision;
    const char* expected;
};

class FormatVersionLabelTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FormatVersionLabelTest, AppendsMajorDotMinorRevision) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(core::FormatVersionLabel(c.caption, c.major, c.minor, c.revision), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, FormatVersionLabelTest,
    ::testing::Values(
        // The program's own version on the labels of both windows.
        VersionCase{"版本：", 1, 0, 0, "版本：1.00"},
        // No separator between minor and revision, no padding, no leading zeros.
        VersionCase{"版本：", 2, 3, 15, "版本：2.315"},
        VersionCase{"版本：", 1, 12, 0, "版本：1.120"},
        VersionCase{"版本：", 10, 0, 7, "版本：10.07"}, VersionCase{"", 0, 0, 0, "0.00"},
        VersionCase{"v", 65535, 65535, 65535, "v65535.6553565535"},
        // The caption is kept byte for byte, whatever it holds.
        VersionCase{"Version ", 1, 0, 0, "Version 1.00"}, VersionCase{"a.b", 3, 4, 5, "a.b3.45"}));

TEST(FormatVersionLabel, KeepsEmbeddedNulInTheCaption) {
    const std::string caption("A\0B", 3);
    EXPECT_EQ(core::FormatVersionLabel(caption, 1, 0, 0), std::string("A\0B1.00", 7));
}

TEST(FormatVersionLabel, WritesNegativeNumbersWithoutSign) {
    EXPECT_EQ(core::FormatVersionLabel("", -1, -20, -3), "1.203");
    EXPECT_EQ(core::FormatVersionLabel("", INT_MIN, 0, 0), "2147483648.00");
}

}  // namespace
