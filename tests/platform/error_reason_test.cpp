// The Chinese reasons of the errors a rename can meet, for the portable error conditions: the same
// phrase on every system.
#include "platform/error_reason.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

struct ReasonRow {
    const char* description;
    std::errc condition;
    const char* reason;
};

class ErrorReasonTest : public testing::TestWithParam<ReasonRow> {};

TEST_P(ErrorReasonTest, ChinesePhrase) {
    EXPECT_EQ(platform::errorReason(std::make_error_code(GetParam().condition)), GetParam().reason);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Conditions, ErrorReasonTest, testing::Values(
    ReasonRow{"exists",          std::errc::file_exists,               "已有同名文件"},
    ReasonRow{"permission",      std::errc::permission_denied,         "拒绝访问"},
    ReasonRow{"read_only",       std::errc::read_only_file_system,     "磁盘写保护"},
    ReasonRow{"no_space",        std::errc::no_space_on_device,        "磁盘已满"},
    ReasonRow{"not_found",       std::errc::no_such_file_or_directory, "找不到文件"},
    ReasonRow{"busy",            std::errc::device_or_resource_busy,   "文件正被其他程序使用"},
    ReasonRow{"io",              std::errc::io_error,                  "读写错误"},
    ReasonRow{"name_too_long",   std::errc::filename_too_long,         "文件名太长"},
    ReasonRow{"invalid_name",    std::errc::invalid_argument,          "文件名无效"},
    ReasonRow{"cross_device",    std::errc::cross_device_link,         "不能移到其他驱动器"}),
    [](const testing::TestParamInfo<ReasonRow>& row) { return row.param.description; });
// clang-format on

TEST(ErrorReasonTest, NoErrorNoReason) {
    EXPECT_EQ(platform::errorReason(std::error_code{}), "");
}

TEST(ErrorReasonTest, AnErrorWithoutAPhraseHasTheSystemText) {
    const std::error_code other = std::make_error_code(std::errc::protocol_error);
    EXPECT_FALSE(platform::errorReason(other).empty());
}

}  // namespace
