// Names between UTF-16 and the program's byte strings (WTF-8): every UTF-16 name, well-formed or
// not, has one byte form and comes back unchanged; real files with such names are listed, mapped
// and renamed without a unit changing.
#include "platform/display_name.h"
#include "platform/win32/wide_names.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/case_mapping.h"
#include "platform/file_renamer.h"
#include "platform/folder_listing.h"
#include "support/temp_folder.h"

namespace {

using platform::win32::fromWtf8;
using platform::win32::toWtf8;

// One row of the round-trip table: `wide` must encode to exactly `bytes`, and `bytes` must decode
// back to exactly `wide`; `what` names the case in test output.
struct RoundTripRow {
    const char* what;
    std::wstring wide;
    std::string bytes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the description, so
// a failing row is named rather than dumped as raw bytes.
void PrintTo(const RoundTripRow& row, std::ostream* out) {
    *out << row.what;
}

class RoundTripTest : public testing::TestWithParam<RoundTripRow> {};

// Both directions are checked against one row, so the mapping must be one-to-one on these inputs;
// the ASSERT stops before an empty optional would be dereferenced when decoding refuses the bytes.
TEST_P(RoundTripTest, BothWaysWithoutLoss) {
    const RoundTripRow& row = GetParam();
    EXPECT_EQ(toWtf8(row.wide), row.bytes);
    const std::optional<std::wstring> back = fromWtf8(row.bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, row.wide);
}

// Rows cover the empty name, ASCII, multi-byte code points, a joined surrogate pair, lone or
// misordered surrogates kept one by one, and an embedded NUL. The NUL row is built with explicit
// lengths, so the literal is not cut short at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, RoundTripTest,
    testing::Values(RoundTripRow{"empty", L"", ""},
                    RoundTripRow{"ascii", L"ReadMe.TXT", "ReadMe.TXT"},
                    RoundTripRow{"two and three bytes", L"\u00C9t\u00E9 \u6587\u4EF6",
                                 "\xC3\x89t\xC3\xA9 \xE6\x96\x87\xE4\xBB\xB6"},
                    RoundTripRow{"pair is four bytes", L"\xD83D\xDE00.png", "\xF0\x9F\x98\x80.png"},
                    RoundTripRow{"lone high surrogate", L"a\xD800z", "a\xED\xA0\x80z"},
                    RoundTripRow{"lone low surrogate", L"a\xDC00z", "a\xED\xB0\x80z"},
                    RoundTripRow{"low before high is two lone ones", L"\xDC00\xD800",
                                 "\xED\xB0\x80\xED\xA0\x80"},
                    RoundTripRow{"high at the end", L"end\xDBFF", "end\xED\xAF\xBF"},
                    RoundTripRow{"highest code point", L"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
                    RoundTripRow{"nul and controls", std::wstring(L"a\0\x1F", 3),
                                 std::string("a\0\x1F", 3)}));

// Byte strings with no UTF-16 name; fromWtf8 must answer them with an empty optional rather than a
// guess.
struct RejectRow {
    const char* what;
    std::string bytes;
};

void PrintTo(const RejectRow& row, std::ostream* out) {
    *out << row.what;
}

class RejectTest : public testing::TestWithParam<RejectRow> {};

TEST_P(RejectTest, IsNoWindowsName) {
    EXPECT_FALSE(fromWtf8(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    NotWtf8, RejectTest,
    testing::Values(RejectRow{"lone high byte", "A\xFF"}, RejectRow{"latin-1", "Caf\xE9"},
                    RejectRow{"stray continuation", "\x80"}, RejectRow{"cut short", "ab\xE6\x96"},
                    RejectRow{"overlong slash", "\xC0\xAF"},
                    RejectRow{"overlong three bytes", "\xE0\x80\xAF"},
                    RejectRow{"above U+10FFFF", "\xF4\x90\x80\x80"},
                    // A pair written as two surrogates would be a second spelling of U+10000.
                    RejectRow{"pair written as two surrogates", "\xED\xA0\x80\xED\xB0\x80"}));

// A relative path must come back absolute, so ":\" must follow the single drive letter. The path
// "C:\" plus 300 letters is 303 characters and must get the "\\?\" prefix. Bytes that are not
// WTF-8 make widePath fail.
TEST(WidePathTest, MakesRelativePathsAbsoluteAndLongPathsExtended) {
    const std::optional<std::wstring> relative = platform::win32::widePath("some\\name");
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(relative->find(L":\\"), 1u) << "absolute drive path expected";
    const std::string longPath = "C:\\" + std::string(300, 'x');
    const std::optional<std::wstring> extended = platform::win32::widePath(longPath);
    ASSERT_TRUE(extended.has_value());
    EXPECT_EQ(extended->rfind(L"\\\\?\\C:\\", 0), 0u);
    EXPECT_FALSE(platform::win32::widePath("C:\\bad\xFF").has_value());
}

// Every path of a file in the "\\?\" form, every name in it as it stands.
struct ExtendedRow {
    const char* what;
    std::string path;
    std::wstring expected;
};

void PrintTo(const ExtendedRow& row, std::ostream* out) {
    *out << row.what;
}

class ExtendedPathTest : public testing::TestWithParam<ExtendedRow> {};

// Each row compares the whole result, so a dropped dot, space or device name, or a leftover
// separator, fails it.
TEST_P(ExtendedPathTest, KeepsEveryNameAsItStands) {
    const std::optional<std::wstring> extended = platform::win32::extendedPath(GetParam().path);
    ASSERT_TRUE(extended.has_value());
    EXPECT_EQ(*extended, GetParam().expected);
}

// Trailing dots, spaces and device names are kept as written. Slashes become backslashes, "." and
// ".." are resolved (".." at a root stays there), and a final separator is dropped except on a
// drive root. A share goes under "\\?\UNC\", and its root keeps a trailing backslash.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExtendedPathTest,
    testing::Values(
        ExtendedRow{"a trailing dot", "C:\\data\\FOO.", L"\\\\?\\C:\\data\\FOO."},
        ExtendedRow{"a trailing space", "C:\\data\\Bar ", L"\\\\?\\C:\\data\\Bar "},
        ExtendedRow{"a device name", "C:\\data\\CON", L"\\\\?\\C:\\data\\CON"},
        ExtendedRow{"a device name with an extension", "C:\\data\\aux.txt",
                    L"\\\\?\\C:\\data\\aux.txt"},
        ExtendedRow{"slashes, dot and dot dot", "C:/data/./old/../new\\", L"\\\\?\\C:\\data\\new"},
        ExtendedRow{"dot dot above the root", "C:\\..\\data", L"\\\\?\\C:\\data"},
        ExtendedRow{"a drive root", "C:\\", L"\\\\?\\C:\\"},
        ExtendedRow{"a share", "\\\\server\\share\\dir\\FOO.",
                    L"\\\\?\\UNC\\server\\share\\dir\\FOO."},
        ExtendedRow{"a share's root", "\\\\server\\share", L"\\\\?\\UNC\\server\\share\\"},
        ExtendedRow{"already extended", "\\\\?\\C:\\data\\FOO.", L"\\\\?\\C:\\data\\FOO."},
        ExtendedRow{"past 260 characters", "C:\\" + std::string(300, 'x'),
                    L"\\\\?\\C:\\" + std::wstring(300, L'x')}),
    [](const testing::TestParamInfo<ExtendedRow>& row) {
        // GoogleTest accepts only letters, digits and underscores in a parameterized test's name,
        // so "a trailing dot" becomes "a_trailing_dot"; the cast keeps isalnum defined for bytes
        // above 127.
        std::string name;
        for (const char c : std::string(row.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A real file whose name holds a lone surrogate: listed as WTF-8, left alone by the case mapping,
// renamed both ways through the program's byte strings.
TEST(LoneSurrogateFileTest, IsListedMappedAndRenamedWithoutLoss) {
    const testsupport::TempFolder folder;
    const std::wstring wideName = L"Odd\xD800Name.TXT";
    // The folder path goes through widePath, so the name can be appended in UTF-16, where the
    // unpaired surrogate is written directly.
    const std::wstring wideFolder = *platform::win32::widePath(folder.path());
    // CREATE_NEW fails rather than opening an existing file; the handle is closed at once because
    // only the name matters.
    const HANDLE file = CreateFileW((wideFolder + L"\\" + wideName).c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A volume that refuses the name skips the test instead of failing it, because the test checks
    // the conversions, not the file system.
    if (file == INVALID_HANDLE_VALUE) {
        GTEST_SKIP() << "this file system takes no unpaired surrogate in a name (error "
                     << GetLastError() << ")";
    }
    CloseHandle(file);

    std::error_code error;
    const std::vector<std::string> names = platform::listFolderFiles(folder.path(), error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_EQ(names.size(), 1u);
    const std::string listed = names[0];
    // Any other form means the volume changed the name, so the steps below would no longer test
    // the surrogate's byte form.
    if (listed != "Odd\xED\xA0\x80Name.TXT") {
        GTEST_SKIP() << "the file system stored the name in another form: "
                     << platform::displayName(listed);
    }
    // Lower-casing changes only the ASCII letters; the surrogate's bytes pass through unmapped.
    const std::string lower = core::TargetName(listed, core::CaseDirection::Lower);
    EXPECT_EQ(lower, "odd\xED\xA0\x80name.txt");

    // The rename goes through a "~" name in two steps, each refusing to replace an existing file;
    // each EXPECT_FALSE expects no error.
    const platform::FolderRenamer renamer(folder.path());
    ASSERT_FALSE(renamer.openError());
    EXPECT_FALSE(renamer.renameNoReplace(listed, "~" + lower));
    EXPECT_FALSE(renamer.renameNoReplace("~" + lower, lower));
    // Only the lowered name may remain, and GetFileAttributesW confirms that the UTF-16 name on
    // disk still holds the same unpaired surrogate.
    EXPECT_EQ(platform::listFolderFiles(folder.path(), error), std::vector<std::string>{lower});
    const DWORD attributes = GetFileAttributesW((wideFolder + L"\\odd\xD800name.txt").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "the UTF-16 name on disk";
}

}  // namespace
