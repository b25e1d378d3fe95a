// The text of the run report, shared by both programs: one line per failed file with its step and
// its Chinese reason, at most twenty named.
#include "core/run_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>

namespace {

// Builds one failure record for a report; the two names are moved in, and the step and error code
// are stored as given.
core::RenameFailure failure(std::string name, std::string target, core::FailedStep step,
                            std::error_code reason) {
    return core::RenameFailure{std::move(name), std::move(target), step, reason};
}

// One expected report line per failed step; description becomes the generated test's name through
// the lambda at the end of the instantiation.
struct LineRow {
    const char* description;
    core::FailedStep step;
    std::error_code reason;
    const char* line;
};

class RunReportLineTest : public testing::TestWithParam<LineRow> {};

// A single failure must give exactly a header line stating the count 1, a newline, then that
// failure's line with no trailing newline, so any extra line or trailing break fails the
// comparison.
TEST_P(RunReportLineTest, OneLinePerFailure) {
    core::RunReport report;
    // The source name differs from the target only in case, the kind of rename the report
    // describes, and the same pair is used for every step so only the wording after the colon
    // varies.
    report.failures.push_back(
        failure("报告.DOCX", "报告.docx", GetParam().step, GetParam().reason));
    EXPECT_EQ(core::runReportText(report),
              std::string("有 1 个文件未能改名：\n") + GetParam().line);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, RunReportLineTest, testing::Values(
    LineRow{"first", core::FailedStep::FirstRename, std::make_error_code(std::errc::file_exists),
            "报告.DOCX → 报告.docx：无法改为临时名称，文件名未变（已有同名文件）"},
    LineRow{"second", core::FailedStep::SecondRename, std::make_error_code(std::errc::permission_denied),
            "报告.DOCX → 报告.docx：无法改为目标名称，已恢复原名（拒绝访问）"},
    LineRow{"put_back", core::FailedStep::PutBack, std::make_error_code(std::errc::read_only_file_system),
            "报告.DOCX → 报告.docx：无法改为目标名称，也无法恢复原名，文件现名为“~报告.docx”（磁盘写保护）"},
    LineRow{"missing", core::FailedStep::MissingAfterRename, std::error_code{},
            "报告.DOCX → 报告.docx：改名后在文件夹中找不到目标名称"}),
    [](const testing::TestParamInfo<LineRow>& row) { return row.param.description; });
// clang-format on

TEST(RunReportTest, NothingToReportAfterASuccess) {
    // An empty report yields an empty string rather than a header with a count of 0, so a caller
    // can tell there is nothing to show.
    EXPECT_EQ(core::runReportText(core::RunReport{}), "");
}

// A name that is not UTF-8 keeps its readable part and shows each other byte as \xHH.
TEST(RunReportTest, NamesThatAreNotUtf8AreShownMarked) {
    core::RunReport report;
    report.failures.push_back(failure("Caf\xE9.TXT", "caf\xE9.txt", core::FailedStep::FirstRename,
                                      std::make_error_code(std::errc::no_such_file_or_directory)));
    const std::string text = core::runReportText(report);
    // Skips the header line; the name part then runs from here to the first full-width colon,
    // which keeps the check independent of the step and reason wording.
    const std::size_t secondLine = text.find('\n') + 1;
    // On failure the whole report is streamed so the marked bytes can be read.
    EXPECT_EQ(text.substr(secondLine, text.find("：", secondLine) - secondLine),
              "Caf\\xE9.TXT → caf\\xE9.txt")
        << text;
}

// Twenty-three failures: the header, twenty named lines and a closing count line give 21 newlines,
// since the last line has none. F0 to F19 are the twenty named, F20 is the first left out, and 23
// − 20 = 3 is the count in the closing line.
TEST(RunReportTest, AtMostTwentyNamedThenACount) {
    core::RunReport report;
    for (int i = 0; i < 23; ++i) {
        report.failures.push_back(
            failure("F" + std::to_string(i), "f" + std::to_string(i), core::FailedStep::FirstRename,
                    std::make_error_code(std::errc::device_or_resource_busy)));
    }
    const std::string text = core::runReportText(report);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    EXPECT_NE(text.find("F19 → f19："), std::string::npos);
    EXPECT_EQ(text.find("F20 → f20："), std::string::npos);
    EXPECT_TRUE(text.ends_with("……另有 3 个文件未能改名，未逐一列出。")) << text;
}

}  // namespace
