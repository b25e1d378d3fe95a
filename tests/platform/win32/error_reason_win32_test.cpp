// The Chinese reasons of the system's own error codes that a rename, a listing or a drive gives on
// Windows; codes without a phrase get the system's text.
#include "platform/error_reason.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Each row is one Win32 error code and the exact UTF-8 phrase expected for it; description also
// becomes the generated test's name, which is why it uses only letters and underscores.
struct CodeRow {
    const char* description;
    DWORD code;
    const char* reason;
};

class ErrorReasonWin32Test : public testing::TestWithParam<CodeRow> {};

TEST_P(ErrorReasonWin32Test, ChinesePhrase) {
    // The DWORD is cast to int and carried in system_category, the category a Win32 error code
    // takes in a std::error_code on Windows, so errorReason must choose its phrase by this value.
    const std::error_code error(static_cast<int>(GetParam().code), std::system_category());
    EXPECT_EQ(platform::errorReason(error), GetParam().reason);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, ErrorReasonWin32Test, testing::Values(
    CodeRow{"already_exists",    ERROR_ALREADY_EXISTS,       "已有同名文件"},
    CodeRow{"file_exists",       ERROR_FILE_EXISTS,          "已有同名文件"},
    CodeRow{"access_denied",     ERROR_ACCESS_DENIED,        "拒绝访问"},
    CodeRow{"sharing_violation", ERROR_SHARING_VIOLATION,    "文件正被其他程序使用"},
    CodeRow{"write_protect",     ERROR_WRITE_PROTECT,        "磁盘写保护"},
    CodeRow{"disk_full",         ERROR_DISK_FULL,            "磁盘已满"},
    CodeRow{"file_not_found",    ERROR_FILE_NOT_FOUND,       "找不到文件"},
    CodeRow{"path_not_found",    ERROR_PATH_NOT_FOUND,       "找不到路径"},
    CodeRow{"name_too_long",     ERROR_FILENAME_EXCED_RANGE, "文件名太长"},
    CodeRow{"invalid_name",      ERROR_INVALID_NAME,         "文件名无效"},
    CodeRow{"not_ready",         ERROR_NOT_READY,            "设备未就绪"},
    CodeRow{"netname_deleted",   ERROR_NETNAME_DELETED,      "网络连接已断开"}),
    [](const testing::TestParamInfo<CodeRow>& row) { return row.param.description; });
// clang-format on

TEST(ErrorReasonWin32Test, ACodeWithoutAPhraseHasTheSystemText) {
    // ERROR_INVALID_FUNCTION has no row of its own, so the text comes from the system; only its
    // presence and the absence of a line break are checked, which means any trailing line break of
    // the system message has to be stripped.
    const std::error_code error(ERROR_INVALID_FUNCTION, std::system_category());
    const std::string reason = platform::errorReason(error);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find('\n'), std::string::npos);
}

}  // namespace
