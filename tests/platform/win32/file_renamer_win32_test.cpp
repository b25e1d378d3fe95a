// The rename that never replaces, on Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING in an
// open folder, and the conversion run's rename cases on a file system that ignores letter case.
#include "platform/file_renamer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion_run.h"
#include "platform/win32/wide_names.h"
#include "support/conversion_on_disk.h"
#include "support/temp_folder.h"

namespace {

using core::CaseDirection;
using core::FailedStep;
using testsupport::sorted;
using testsupport::TempFolder;

// Wine renames nothing when the new name differs from the old one only in letter case, yet
// reports success; Windows changes the case.
bool caseOnlyRenamesAreIgnored() {
    // GetModuleHandleW only looks up an already loaded module and takes no reference, so nothing
    // is freed afterwards; only Wine's ntdll exports wine_get_version, so finding it identifies
    // Wine.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// One rename in a fresh folder: files are created first, from is renamed to to, and both the error
// and the resulting listing are checked.
struct RenameRow {
    const char* what;
    std::vector<std::string> files;
    std::string from;
    std::string to;
    // Compared with error.value(), so it is the raw Win32 code rather than a portable condition.
    DWORD expectedError;  // 0 for success
    std::vector<std::string> after;
    // Marks rows whose rename only changes letter case; those are skipped on Wine, which keeps the
    // old case while reporting success.
    bool caseOnly = false;
};

// Lets gtest print a failing parameter by its what text instead of dumping the row's bytes.
void PrintTo(const RenameRow& row, std::ostream* out) {
    *out << row.what;
}

class RenameNoReplaceTest : public testing::TestWithParam<RenameRow> {};

TEST_P(RenameNoReplaceTest, RenamesOrRefusesWithoutLosingAFile) {
    const RenameRow& row = GetParam();
    if (row.caseOnly && caseOnlyRenamesAreIgnored()) {
        GTEST_SKIP() << "Wine keeps the old letter case of a case-only rename";
    }
    TempFolder folder;
    for (const std::string& name : row.files) {
        folder.writeFile(name);
    }
    // The renamer opens the folder once; the open error is checked before any rename, since a
    // failed open would make the rename return that error instead.
    const platform::FolderRenamer renamer(folder.path());
    ASSERT_FALSE(renamer.openError());
    const std::error_code error = renamer.renameNoReplace(row.from, row.to);
    EXPECT_EQ(error.value(), static_cast<int>(row.expectedError)) << error.message();
    EXPECT_EQ(folder.entries(), sorted(row.after));
    // The contents of the folder's files must still match the created list, so a refused rename
    // can neither overwrite a file nor lose one.
    EXPECT_EQ(testsupport::sortedContents(folder), sorted(row.files))
        << "every file keeps its content";
}

// On a file system that ignores letter case, "README.txt" is taken by "ReadMe.TXT", so that row is
// refused with ERROR_ALREADY_EXISTS; "ReadMe.TXT" to "README.TXT" names the same file and
// succeeds. The long name is 1 + 240 + 4 = 245 characters, which together with the folder's path
// passes 260.
INSTANTIATE_TEST_SUITE_P(
    Renames, RenameNoReplaceTest,
    testing::Values(
        RenameRow{
            "to a free name", {"ReadMe.TXT"}, "ReadMe.TXT", "~readme.txt", 0, {"~readme.txt"}},
        RenameRow{"chinese names", {"文件.TXT"}, "文件.TXT", "~文件.txt", 0, {"~文件.txt"}},
        RenameRow{"target exists",
                  {"a.txt", "b.txt"},
                  "a.txt",
                  "b.txt",
                  ERROR_ALREADY_EXISTS,
                  {"a.txt", "b.txt"}},
        RenameRow{"target exists in another letter case",
                  {"ReadMe.TXT", "~readme.txt"},
                  "~readme.txt",
                  "README.txt",
                  ERROR_ALREADY_EXISTS,
                  {"ReadMe.TXT", "~readme.txt"}},
        RenameRow{"case only: the same file",
                  {"ReadMe.TXT"},
                  "ReadMe.TXT",
                  "README.TXT",
                  0,
                  {"README.TXT"},
                  true},
        RenameRow{
            "source missing", {"other"}, "missing", "target", ERROR_FILE_NOT_FOUND, {"other"}},
        RenameRow{"separator in the target", {"a"}, "a", "..\\a", ERROR_INVALID_NAME, {"a"}},
        RenameRow{"stream colon in the target", {"a"}, "a", "a:stream", ERROR_INVALID_NAME, {"a"}},
        RenameRow{"dot dot", {"a"}, "..", "b", ERROR_INVALID_NAME, {"a"}},
        RenameRow{
            "target not a Windows name", {"a"}, "a", "b\xFF", ERROR_NO_UNICODE_TRANSLATION, {"a"}},
        // Every name reaches the file it names and no other: no trailing dot or space is
        // dropped, no device is meant, no length limit of MAX_PATH applies.
        RenameRow{"a name ending in a dot beside the same name without",
                  {"FOO.", "FOO"},
                  "FOO.",
                  "~foo.",
                  0,
                  {"FOO", "~foo."}},
        RenameRow{"onto a name ending in a dot whose plain form is taken",
                  {"FOO", "bar"},
                  "bar",
                  "FOO.",
                  0,
                  {"FOO", "FOO."}},
        RenameRow{"a name ending in a space beside the same name without",
                  {"Bar ", "Bar"},
                  "Bar ",
                  "~bar ",
                  0,
                  {"Bar", "~bar "}},
        RenameRow{"a device name", {"CON"}, "CON", "~con", 0, {"~con"}},
        RenameRow{"to a device name with an extension",
                  {"~aux.txt"},
                  "~aux.txt",
                  "aux.txt",
                  0,
                  {"aux.txt"}},
        RenameRow{"a path past 260 characters",
                  {std::string(240, 'L') + ".Txt"},
                  std::string(240, 'L') + ".Txt",
                  "~" + std::string(240, 'l') + ".txt",
                  0,
                  {"~" + std::string(240, 'l') + ".txt"}}));

// Under system_category, ERROR_ALREADY_EXISTS compares equal to std::errc::file_exists and
// ERROR_FILE_NOT_FOUND to no_such_file_or_directory, so callers can test for these conditions
// without Win32 codes.
TEST(FolderRenamerWin32Test, ExistingErrorsCompareAsTheirPortableConditions) {
    TempFolder folder;
    folder.writeFile("a");
    folder.writeFile("b");
    const platform::FolderRenamer renamer(folder.path());
    EXPECT_EQ(renamer.renameNoReplace("a", "b"), std::errc::file_exists);
    EXPECT_EQ(renamer.renameNoReplace("missing", "c"), std::errc::no_such_file_or_directory);
}

// A renamer whose folder failed to open keeps that error and returns it from every rename; a path
// that names a file gives ERROR_DIRECTORY, and the file itself is left in place.
TEST(FolderRenamerWin32Test, FolderThatCannotBeOpenedFailsEveryRename) {
    TempFolder folder;
    folder.writeFile("a");
    const platform::FolderRenamer renamer(folder.pathOf("missing"));
    ASSERT_TRUE(renamer.openError());
    EXPECT_EQ(renamer.renameNoReplace("a", "b"), renamer.openError());
    const platform::FolderRenamer onAFile(folder.pathOf("a"));
    EXPECT_EQ(onAFile.openError().value(), ERROR_DIRECTORY);
    EXPECT_TRUE(folder.exists("a"));
}

TEST(FolderRenamerWin32Test, DriveRootPathWithItsBackslash) {
    // The conversion run hands the folder over with its separator, a drive's root as "C:\".
    TempFolder folder;
    folder.writeFile("x");
    // The trailing backslash must be accepted as it stands, giving the same folder as the path
    // without it.
    const platform::FolderRenamer renamer(folder.path() + "\\");
    ASSERT_FALSE(renamer.openError());
    EXPECT_FALSE(renamer.renameNoReplace("x", "y"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"y"});
}

// While a FolderRenamer exists, the folder it opened cannot be moved; once it is destroyed, the
// folder is free again.
TEST(FolderRenamerWin32Test, OpenFolderCannotBeMovedAway) {
    TempFolder parent;
    parent.makeFolder("work");
    const std::wstring work = *platform::win32::widePath(parent.pathOf("work"));
    const std::wstring moved = *platform::win32::widePath(parent.pathOf("moved"));
    {
        const platform::FolderRenamer renamer(parent.pathOf("work"));
        ASSERT_FALSE(renamer.openError());
        // Flags 0 means no replace and no copy; if the move still succeeds, the folder is moved
        // back before skipping so the temporary folder cleans up as usual.
        if (MoveFileExW(work.c_str(), moved.c_str(), 0)) {
            MoveFileExW(moved.c_str(), work.c_str(), 0);
            GTEST_SKIP() << "this system lets an open folder be renamed (Wine does not check the "
                            "sharing of folders)";
        }
        // The inner block ends the renamer's life here, which is what the move after it relies on.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_TRUE(MoveFileExW(work.c_str(), moved.c_str(), 0)) << "free again once closed";
}

// The listing through the open folder gives every name in its stored letter case, hidden names
// and folders included: a lookup by name would find "readme.txt" for "README.TXT" here.
TEST(FolderRenamerWin32Test, ListsEveryNameInItsStoredCase) {
    TempFolder folder;
    folder.writeFile("ReadMe.TXT");
    folder.writeFile("~tmp");
    folder.makeFolder("Sub");
    // The wide path is taken before the file exists, and asserted present because the attribute
    // call below needs it.
    const std::optional<std::wstring> hidden = platform::win32::widePath(folder.pathOf("Hidden"));
    ASSERT_TRUE(hidden);
    folder.writeFile("Hidden");
    // The hidden attribute checks that the listing does not drop hidden entries.
    ASSERT_TRUE(SetFileAttributesW(hidden->c_str(), FILE_ATTRIBUTE_HIDDEN));
    const platform::FolderRenamer renamer(folder.path());
    std::error_code error;
    std::vector<std::string> names = renamer.listNames(error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(sorted(names), sorted({"Hidden", "ReadMe.TXT", "Sub", "~tmp"}));
    // Counting the all-lowercase form shows that no name comes back case-folded.
    EXPECT_EQ(std::count(names.begin(), names.end(), "readme.txt"), 0);
}

// A read-only attribute does not block the rename, and the renamed file still carries it
// afterwards.
TEST(FolderRenamerWin32Test, ReadOnlyFileIsRenamedAndKeepsItsAttribute) {
    TempFolder folder;
    folder.writeFile("Locked.TXT");
    const std::wstring path = *platform::win32::widePath(folder.pathOf("Locked.TXT"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const platform::FolderRenamer renamer(folder.path());
    EXPECT_FALSE(renamer.renameNoReplace("Locked.TXT", "~locked.txt"));
    const std::wstring renamed = *platform::win32::widePath(folder.pathOf("~locked.txt"));
    EXPECT_NE(GetFileAttributesW(renamed.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"~locked.txt"});
}

TEST(FolderRenamerWin32Test, FileOpenWithoutDeleteSharingIsNotRenamed) {
    TempFolder folder;
    folder.writeFile("Busy.TXT");
    const std::wstring path = *platform::win32::widePath(folder.pathOf("Busy.TXT"));
    // FILE_SHARE_READ without FILE_SHARE_DELETE leaves no one else able to rename the file while
    // this handle is open.
    const HANDLE busy = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    const platform::FolderRenamer renamer(folder.path());
    const std::error_code error = renamer.renameNoReplace("Busy.TXT", "~busy.txt");
    // The handle is closed right after the rename, before any expectation, so the temporary folder
    // can delete the file later.
    CloseHandle(busy);
    EXPECT_EQ(error.value(), ERROR_SHARING_VIOLATION) << error.message();
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Busy.TXT"});
}

// The conversion run's rename cases where Windows' file systems differ from the POSIX ones: a name
// and its "~" or target form in another letter case are the same name here.
using RunRow = testsupport::ConversionRow;

// Each row gives the files created, the selection, the direction, the expected listing and the
// list of failed steps.
class ConversionOnWindowsTest : public testing::TestWithParam<RunRow> {};

TEST_P(ConversionOnWindowsTest, RenamesThroughTheTildeName) {
    const RunRow& row = GetParam();
    const testsupport::ConversionOnDiskResult result =
        testsupport::runConversionOnDisk(row.files, row.selected, row.direction);
    EXPECT_EQ(result.entries, sorted(row.after));
    // Steps lists only the failures, so an empty list means every selected file was renamed
    // without error.
    EXPECT_EQ(result.steps, row.failures);
    EXPECT_EQ(result.contents, sorted(row.files));
    // Every selected file is counted as done, failures included: the "tilde name taken in another
    // case" row selects one file, fails its first rename, and still expects 1.
    EXPECT_EQ(result.doneFiles, static_cast<std::int16_t>(row.selected.size()));
    // The caption reads "0%" only when nothing was selected, and "100%" after any run, including
    // one with failures.
    EXPECT_EQ(result.progressCaption, row.selected.empty() ? "0%" : "100%");
}

// The device name rows are ordinary files here, and each must be renamed as a file rather than
// opened as a device; the 240-letter name tests that a path longer than 260 characters still goes
// through.
INSTANTIATE_TEST_SUITE_P(
    Folders, ConversionOnWindowsTest,
    testing::Values(
        RunRow{"lower", {"ReadMe.TXT"}, {"ReadMe.TXT"}, CaseDirection::Lower, {"readme.txt"}, {}},
        RunRow{"upper", {"ReadMe.TXT"}, {"ReadMe.TXT"}, CaseDirection::Upper, {"README.TXT"}, {}},
        RunRow{"already in target case",
               {"readme.txt"},
               {"readme.txt"},
               CaseDirection::Lower,
               {"readme.txt"},
               {}},
        RunRow{"tilde name", {"~Tmp.TXT"}, {"~Tmp.TXT"}, CaseDirection::Lower, {"~tmp.txt"}, {}},
        RunRow{"chinese and full-width",
               {"文件Ａｂ.Txt"},
               {"文件Ａｂ.Txt"},
               CaseDirection::Upper,
               {"文件ＡＢ.TXT"},
               {}},
        // The tilde name is taken (in another case): the first rename fails; the second finds
        // that the target is the entry's own file, in any case, and fails too. Nothing moves.
        RunRow{"tilde name taken in another case",
               {"ReadMe.TXT", "~README.TXT"},
               {"ReadMe.TXT"},
               CaseDirection::Lower,
               {"ReadMe.TXT", "~README.TXT"},
               {FailedStep::FirstRename}},
        RunRow{"every file of a folder",
               {"One.A", "two.b", "THREE.C"},
               {"One.A", "two.b", "THREE.C"},
               CaseDirection::Upper,
               {"ONE.A", "TWO.B", "THREE.C"},
               {}},
        RunRow{"only the selected",
               {"One.A", "Two.B"},
               {"Two.B"},
               CaseDirection::Lower,
               {"One.A", "two.b"},
               {}},
        RunRow{"a name ending in a dot, the same name without not selected",
               {"FOO.", "FOO"},
               {"FOO."},
               CaseDirection::Lower,
               {"foo.", "FOO"},
               {}},
        RunRow{"a name ending in a space, the same name without not selected",
               {"Bar ", "Bar"},
               {"Bar "},
               CaseDirection::Lower,
               {"bar ", "Bar"},
               {}},
        RunRow{"device names",
               {"con", "aux.txt", "Nul.Log", "COM1.dat"},
               {"con", "aux.txt", "Nul.Log", "COM1.dat"},
               CaseDirection::Upper,
               {"CON", "AUX.TXT", "NUL.LOG", "COM1.DAT"},
               {}},
        RunRow{"a path past 260 characters",
               {std::string(240, 'L') + ".Txt"},
               {std::string(240, 'L') + ".Txt"},
               CaseDirection::Lower,
               {std::string(240, 'l') + ".txt"},
               {}}));

}  // namespace
