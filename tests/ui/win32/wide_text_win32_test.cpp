// The texts the Windows windows draw: UTF-8 captions and WTF-8 file names become the UTF-16 the
// W calls take, and a name that is not WTF-8 still shows, its bad bytes as U+FFFD each.
#include <gtest/gtest.h>

#include <string>

#include "ui/win32/win_gui.h"

namespace {

struct WideTextRow {
    const char* description;
    std::string bytes;
    std::wstring shown;
    bool roundTrips;  // narrow(widen(bytes)) gives the bytes back
};

class WideTextWin32Test : public testing::TestWithParam<WideTextRow> {};

TEST_P(WideTextWin32Test, ShownAsTheWideCallsTakeIt) {
    const WideTextRow& row = GetParam();
    EXPECT_EQ(ui::win32::widen(row.bytes), row.shown);
    EXPECT_EQ(ui::win32::narrow(ui::win32::widen(row.bytes)) == row.bytes, row.roundTrips);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, WideTextWin32Test, testing::Values(
    WideTextRow{"ascii",                   "ReadMe.TXT",           L"ReadMe.TXT",             true},
    WideTextRow{"chinese",                 "报告.DOCX",            L"报告.DOCX",              true},
    WideTextRow{"four_byte_character",     "\xF0\x9F\x98\x80.txt", L"\U0001F600.txt",         true},
    WideTextRow{"lone_surrogate_wtf8",     "a\xED\xA0\x80z",       std::wstring{L'a', wchar_t(0xD800), L'z'}, true},
    WideTextRow{"bad_byte_in_the_middle",  "a\xFFz",               L"a\uFFFDz",               false},
    WideTextRow{"cut_off_sequence_at_end", "ab\xE6\x8A",           L"ab\uFFFD\uFFFD",         false}),
    [](const testing::TestParamInfo<WideTextRow>& row) { return row.param.description; });
// clang-format on

}  // namespace
