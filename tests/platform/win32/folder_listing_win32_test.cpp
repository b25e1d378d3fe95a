// The folder listing on Windows: attributes decide what is hidden, names come back as stored.
#include "platform/folder_listing.h"
#include "platform/paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/wide_names.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// A failed ASSERT here ends only this helper, not the calling test, so the listing check that
// follows still runs and reports what went wrong. The given bits replace every attribute the entry
// had before.
void setAttributes(const TempFolder& folder, const std::string& name, DWORD attributes) {
    const std::wstring path = *platform::win32::widePath(folder.pathOf(name));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << GetLastError();
}

// One attribute case: the label shown as the test's parameter, the bits set on the marked entry,
// and whether that entry must still be listed.
struct AttributeRow {
    const char* what;
    DWORD attributes;
    bool listed;
};

// Google Test calls this to print the parameter, so a failing case shows its label instead of raw
// bytes.
void PrintTo(const AttributeRow& row, std::ostream* out) {
    *out << row.what;
}

class AttributeTest : public testing::TestWithParam<AttributeRow> {};

// "plain.txt" keeps its default attributes as a control. "Marked.txt" comes first in the expected
// list whether or not case is ignored, because M sorts before p either way.
TEST_P(AttributeTest, FileIsListedUnlessHidden) {
    const AttributeRow& row = GetParam();
    TempFolder folder;
    folder.writeFile("Marked.txt");
    folder.writeFile("plain.txt");
    // The attributes are set after the file is written, so writing cannot reset them before the
    // listing is read.
    setAttributes(folder, "Marked.txt", row.attributes);
    std::error_code error;
    const std::vector<std::string> files = platform::listFolderFiles(folder.path(), error);
    ASSERT_FALSE(error) << error.message();
    const std::vector<std::string> expected =
        row.listed ? std::vector<std::string>{"Marked.txt", "plain.txt"}
                   : std::vector<std::string>{"plain.txt"};
    EXPECT_EQ(files, expected);
}

TEST_P(AttributeTest, FolderIsListedUnlessHidden) {
    const AttributeRow& row = GetParam();
    TempFolder folder;
    folder.makeFolder("Marked");
    folder.makeFolder("plain");
    // The directory bit is added to the row's bits, so for example the "normal" row sets
    // FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY on the folder.
    setAttributes(folder, "Marked", row.attributes | FILE_ATTRIBUTE_DIRECTORY);
    std::error_code error;
    const std::vector<std::string> folders = platform::listSubfolders(folder.path(), error);
    ASSERT_FALSE(error) << error.message();
    const std::vector<std::string> expected = row.listed
                                                  ? std::vector<std::string>{"Marked", "plain"}
                                                  : std::vector<std::string>{"plain"};
    EXPECT_EQ(folders, expected);
}

// Only the hidden bit drops an entry: system, read-only and archive alone stay listed, while every
// row that includes hidden expects the entry to be gone.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeTest,
    testing::Values(AttributeRow{"normal", FILE_ATTRIBUTE_NORMAL, true},
                    AttributeRow{"read-only", FILE_ATTRIBUTE_READONLY, true},
                    AttributeRow{"archive", FILE_ATTRIBUTE_ARCHIVE, true},
                    AttributeRow{"system", FILE_ATTRIBUTE_SYSTEM, true},
                    AttributeRow{"hidden", FILE_ATTRIBUTE_HIDDEN, false},
                    AttributeRow{"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                 false},
                    AttributeRow{"hidden and read-only",
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, false}));

// Traced through the expected order: "b.TXT" sorts after "A.txt" and "Z" after "c" because case is
// ignored; "~tmp" comes after every letter, and the name in Chinese characters comes last.
TEST(FolderListingWin32Test, FilesAndFoldersApartSortedIgnoringCase) {
    TempFolder folder;
    for (const char* name : {"b.TXT", "A.txt", "~tmp", "c", "文件.doc", "Z"}) {
        folder.writeFile(name);
    }
    folder.makeFolder("Sub");
    folder.makeFolder("another");
    std::error_code error;
    EXPECT_EQ(platform::listFolderFiles(folder.path(), error),
              (std::vector<std::string>{"A.txt", "b.TXT", "c", "Z", "~tmp", "文件.doc"}));
    EXPECT_FALSE(error);
    EXPECT_EQ(platform::listSubfolders(folder.path(), error),
              (std::vector<std::string>{"another", "Sub"}));
    EXPECT_FALSE(error);
    // Both from one reading, the same as each alone.
    error = std::make_error_code(std::errc::io_error);
    const platform::FolderEntries both = platform::listFolderEntries(folder.path(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(both.files, platform::listFolderFiles(folder.path(), error));
    EXPECT_EQ(both.subfolders, platform::listSubfolders(folder.path(), error));
}

// Both a trailing backslash and forward slashes must name the same folder as the plain path does.
TEST(FolderListingWin32Test, PathWithTrailingSeparatorAndForwardSlashes) {
    TempFolder folder;
    folder.writeFile("One.txt");
    std::error_code error;
    EXPECT_EQ(platform::listFolderFiles(folder.path() + "\\", error),
              std::vector<std::string>{"One.txt"});
    EXPECT_FALSE(error);
    std::string forward = folder.path();
    for (char& c : forward) {
        c = c == '\\' ? '/' : c;
    }
    EXPECT_EQ(platform::listFolderFiles(forward, error), std::vector<std::string>{"One.txt"});
    EXPECT_FALSE(error);
}

// The error starts out set, so an empty folder must both return nothing and clear it.
TEST(FolderListingWin32Test, EmptyFolderIsAnEmptyListWithoutError) {
    TempFolder folder;
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_TRUE(platform::listFolderFiles(folder.path(), error).empty());
    EXPECT_FALSE(error);
}

// This relies on the test machine's C: drive holding a folder named "windows".
TEST(FolderListingWin32Test, DriveRootIsListed) {
    std::error_code error;
    const std::vector<std::string> folders = platform::listSubfolders("C:\\", error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_NE(std::find(folders.begin(), folders.end(), "windows"), folders.end())
        << "C:\\windows, in any letter case";
}

// One failure case: a label, a path relative to a temporary folder, and the Windows error code
// that all three listing calls must report.
struct FailureRow {
    const char* what;
    std::string relativePath;
    DWORD expectedError;
};

void PrintTo(const FailureRow& row, std::ostream* out) {
    *out << row.what;
}

class ListingFailureTest : public testing::TestWithParam<FailureRow> {};

// The same error variable is reused for all three calls without being reset, so each call must
// write its own code.
TEST_P(ListingFailureTest, ReportsTheSystemsErrorAndAnEmptyList) {
    const FailureRow& row = GetParam();
    TempFolder folder;
    folder.writeFile("file.txt");
    std::error_code error;
    EXPECT_TRUE(platform::listFolderFiles(folder.pathOf(row.relativePath), error).empty());
    EXPECT_EQ(error.value(), static_cast<int>(row.expectedError)) << error.message();
    EXPECT_TRUE(platform::listSubfolders(folder.pathOf(row.relativePath), error).empty());
    EXPECT_EQ(error.value(), static_cast<int>(row.expectedError));
    const platform::FolderEntries both =
        platform::listFolderEntries(folder.pathOf(row.relativePath), error);
    EXPECT_TRUE(both.files.empty() && both.subfolders.empty());
    EXPECT_EQ(error.value(), static_cast<int>(row.expectedError));
}

// A missing parent gives the same code as a missing leaf. A path to a file gives ERROR_DIRECTORY,
// and a name that cannot become a Windows name gives ERROR_INVALID_NAME.
INSTANTIATE_TEST_SUITE_P(
    Failures, ListingFailureTest,
    testing::Values(FailureRow{"missing folder", "missing", ERROR_PATH_NOT_FOUND},
                    FailureRow{"missing parent", "missing\\deeper", ERROR_PATH_NOT_FOUND},
                    FailureRow{"a file, not a folder", "file.txt", ERROR_DIRECTORY},
                    FailureRow{"not a Windows name", "bad\xFF", ERROR_INVALID_NAME}));

TEST(FolderListingWin32Test, SeparatorIsBackslash) {
    EXPECT_EQ(platform::pathSeparator(), '\\');
}

}  // namespace
