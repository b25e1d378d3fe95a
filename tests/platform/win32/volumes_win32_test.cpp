// Drives on Windows: the letters of GetLogicalDriveStringsW, the classic drive text, error 68 for a
// drive that is not there, and each drive's current folder.
#include "platform/volumes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/wide_names.h"
#include "support/absent_drive.h"
#include "support/temp_folder.h"

namespace {

using testsupport::absentDriveLetter;

using platform::Drive;
using platform::Volumes;

// A volume source with a fixed drive list. It lets tests choose which drives Volumes sees, while
// probing still goes to a fresh system source, so probe results come from the real machine.
class FixedSource final : public platform::VolumeSource {
public:
    explicit FixedSource(std::vector<Drive> drives) : drives_(std::move(drives)) {}
    std::vector<Drive> drives() override { return drives_; }
    int probe(const Drive& drive) override {
        return platform::makeSystemVolumeSource()->probe(drive);
    }

private:
    std::vector<Drive> drives_;
};

// GetLogicalDrives is a bitmask whose bit 0 is A:. For example, bit 2 set means "C:\" is expected,
// so the expected list is built in letter order.
TEST(DrivesWin32Test, EveryLogicalDriveIsListedInLetterOrder) {
    const std::vector<Drive> drives = platform::enumerateDrives();
    const DWORD present = GetLogicalDrives();
    std::vector<std::string> expected;
    for (int letter = 0; letter < 26; ++letter) {
        if ((present & (1u << letter)) != 0) {
            expected.push_back(std::string{static_cast<char>('A' + letter), ':', '\\'});
        }
    }
    std::vector<std::string> roots;
    for (const Drive& drive : drives) {
        roots.push_back(drive.mountPoint);
    }
    EXPECT_EQ(roots, expected);
    EXPECT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
}

// The list of drives asks no drive anything; describing C: gives the label and file system its
// volume reports.
TEST(DrivesWin32Test, DriveCHasItsLabelAndFileSystemOnceDescribed) {
    // enumerateDrives leaves the label and file system empty, and describeDrive fills them from
    // the volume. Those values are then compared against the ones GetVolumeInformationW reports.
    std::vector<Drive> drives = platform::enumerateDrives();
    const auto c = std::find_if(drives.begin(), drives.end(),
                                [](const Drive& drive) { return drive.mountPoint == "C:\\"; });
    ASSERT_NE(c, drives.end());
    EXPECT_TRUE(c->label.empty());
    EXPECT_TRUE(c->fsType.empty());
    platform::describeDrive(*c);
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    ASSERT_TRUE(GetVolumeInformationW(L"C:\\", label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                      fileSystem, MAX_PATH + 1));
    EXPECT_EQ(c->label, platform::win32::toWtf8(label));
    EXPECT_EQ(c->fsType, platform::win32::toWtf8(fileSystem));
    EXPECT_FALSE(c->fsType.empty());
    const std::string text = Volumes::driveText(*c);
    // rfind with position 0 matches only at the start, so this checks that the text begins with a
    // lower-case "c:".
    EXPECT_EQ(text.rfind("c:", 0), 0u) << text;
}

// A label for the case, a drive, and the text driveText must build for it.
struct TextRow {
    const char* what;
    Drive drive;
    std::string text;
};

void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.what;
}

class DriveTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(DriveTextTest, LetterInLowerCaseThenTheLabelInBrackets) {
    EXPECT_EQ(Volumes::driveText(GetParam().drive), GetParam().text);
}

// The Drive's third value is the one that appears in brackets, shown as it is, spaces and
// backslashes included. An empty third value leaves only the letter, with no brackets.
INSTANTIATE_TEST_SUITE_P(
    Texts, DriveTextTest,
    testing::Values(TextRow{"labelled", Drive{"C:\\", "NTFS", "SYSTEM"}, "c: [SYSTEM]"},
                    TextRow{"no label", Drive{"A:\\", "", ""}, "a:"},
                    TextRow{"label with spaces", Drive{"D:\\", "CDFS", "My Disc"}, "d: [My Disc]"},
                    TextRow{"chinese label", Drive{"E:\\", "FAT32", "资料"}, "e: [资料]"},
                    TextRow{"network share", Drive{"Z:\\", "", "\\\\server\\share"},
                            "z: [\\\\server\\share]"}));

// Text is matched by drive letter alone, in any case, so a stale label such as "OLD LABEL" still
// finds drive 0. A path matches with or without a backslash after the colon, but "CD:" does not
// match, because the colon must come right after a single letter.
TEST(VolumesWin32Test, DriveTextAndPathsFindTheirDrive) {
    Volumes volumes(std::make_shared<FixedSource>(std::vector<Drive>{
        {"C:\\", "NTFS", "SYSTEM"}, {"D:\\", "CDFS", ""}, {"Z:\\", "", "\\\\srv\\x"}}));
    EXPECT_EQ(volumes.driveIndexForText("c: [SYSTEM]"), 0u);
    EXPECT_EQ(volumes.driveIndexForText("d:"), 1u);
    EXPECT_EQ(volumes.driveIndexForText("D:"), 1u);
    EXPECT_EQ(volumes.driveIndexForText("c: [OLD LABEL]"), 0u);
    EXPECT_EQ(volumes.driveIndexForText("Z:\\"), 2u);
    EXPECT_FALSE(volumes.driveIndexForText("q:").has_value());
    EXPECT_FALSE(volumes.driveIndexForText("").has_value());
    EXPECT_EQ(volumes.driveIndexForPath("c:\\windows\\system32"), 0u);
    EXPECT_EQ(volumes.driveIndexForPath("D:\\"), 1u);
    EXPECT_EQ(volumes.driveIndexForPath("D:"), 1u);
    EXPECT_FALSE(volumes.driveIndexForPath("Q:\\x").has_value());
    EXPECT_FALSE(volumes.driveIndexForPath("CD:\\x").has_value());
}

// A path, a mount point, and whether pathIsOnMount must say the path lies on it.
struct OnMountRow {
    std::string path;
    std::string mountPoint;
    bool on;
};

class PathOnMountTest : public testing::TestWithParam<OnMountRow> {};

TEST_P(PathOnMountTest, DriveRootsAndSharesAtComponentBoundaries) {
    const OnMountRow& row = GetParam();
    EXPECT_EQ(platform::pathIsOnMount(row.path, row.mountPoint), row.on)
        << row.path << " on " << row.mountPoint;
}

// Letter and server case are ignored, as are forward slashes and a trailing backslash on the mount
// point. "share2" does not lie on "share" because the match has to end at a separator.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathOnMountTest,
    testing::Values(OnMountRow{"C:\\", "C:\\", true}, OnMountRow{"c:\\dir", "C:\\", true},
                    OnMountRow{"C:", "C:\\", true}, OnMountRow{"C:/dir", "C:\\", true},
                    OnMountRow{"D:\\dir", "C:\\", false}, OnMountRow{"", "C:\\", false},
                    OnMountRow{"\\\\srv\\share\\x", "\\\\srv\\share", true},
                    OnMountRow{"\\\\SRV\\Share", "\\\\srv\\share\\", true},
                    OnMountRow{"\\\\srv\\share2", "\\\\srv\\share", false}));

// The absent letter must be unavailable both from the system source directly and through Volumes.
// Index 5, past the one-drive list, must report the same code.
TEST(VolumesWin32Test, AbsentDriveLetterIsUnavailable) {
    const char letter = absentDriveLetter();
    if (letter == '\0') {
        GTEST_SKIP() << "every drive letter is in use";
    }
    const Drive absent{std::string{letter, ':', '\\'}, "", ""};
    EXPECT_EQ(platform::makeSystemVolumeSource()->probe(absent), platform::kErrorDriveUnavailable);
    Volumes volumes(std::make_shared<FixedSource>(std::vector<Drive>{absent}));
    EXPECT_EQ(volumes.probe(0), platform::kErrorDriveUnavailable);
    EXPECT_EQ(volumes.probe(5), platform::kErrorDriveUnavailable);
}

// A default-constructed Volumes lists the machine's real drives.
TEST(VolumesWin32Test, EveryListedDriveCIsAvailable) {
    Volumes volumes;
    // Whether C: is there is the question, not how fast it answers: a test machine whose other
    // processes hold the processors can take longer than the window's two seconds.
    volumes.setProbeLimit(std::chrono::seconds(60));
    const auto c = volumes.driveIndexForText("c:");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(volumes.probe(*c), platform::kErrorNone);
}

// A Windows error and the codes expected from it in a drive context and in a folder context.
struct ErrorRow {
    DWORD systemError;
    int driveCode;
    int folderCode;
};

class ErrorCodeTest : public testing::TestWithParam<ErrorRow> {};

TEST_P(ErrorCodeTest, SystemErrorsBecomeTheListsCodes) {
    const ErrorRow& row = GetParam();
    EXPECT_EQ(platform::driveErrorCode(static_cast<int>(row.systemError)), row.driveCode)
        << row.systemError;
    EXPECT_EQ(platform::folderErrorCode(static_cast<int>(row.systemError)), row.folderCode)
        << row.systemError;
}

// Zero stays zero. ERROR_PATH_NOT_FOUND and ERROR_FILE_NOT_FOUND give 68 for a drive but 76 for a
// folder, while ERROR_DIRECTORY gives 76 for both.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorCodeTest,
    testing::Values(ErrorRow{0, 0, 0}, ErrorRow{ERROR_NOT_READY, 68, 75},
                    ErrorRow{ERROR_PATH_NOT_FOUND, 68, 76}, ErrorRow{ERROR_INVALID_DRIVE, 68, 75},
                    ErrorRow{ERROR_BAD_NETPATH, 68, 75}, ErrorRow{ERROR_NETNAME_DELETED, 68, 75},
                    ErrorRow{ERROR_FILE_NOT_FOUND, 68, 76}, ErrorRow{ERROR_DIRECTORY, 76, 76},
                    ErrorRow{ERROR_ACCESS_DENIED, 68, 75},
                    ErrorRow{ERROR_NOT_ENOUGH_MEMORY, 75, 75}));

// openFolderErrno returns the raw Windows error: a missing last part gives FILE_NOT_FOUND, a
// missing parent gives PATH_NOT_FOUND, and a plain file gives DIRECTORY.
TEST(VolumesWin32Test, OpenFolderReportsTheSystemsError) {
    testsupport::TempFolder folder;
    folder.writeFile("file");
    EXPECT_EQ(platform::openFolderErrno(folder.path()), 0);
    EXPECT_EQ(platform::openFolderErrno(folder.pathOf("missing")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::openFolderErrno(folder.pathOf("missing\\deeper")), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::openFolderErrno(folder.pathOf("file")), ERROR_DIRECTORY);
}

// Windows keeps a current folder per drive; until a folder on it is visited, that is the drive's
// current folder, and for the current drive it is the process's current folder.
TEST(VolumesWin32Test, CurrentFolderIsThePerDriveFolderUntilOneIsVisited) {
    testsupport::TempFolder folder;
    folder.makeFolder("Sub");
    // The process's current folder is saved here so it can be put back at the end.
    wchar_t saved[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, saved), 0u);
    const std::wstring sub = *platform::win32::widePath(folder.pathOf("Sub"));
    ASSERT_TRUE(SetCurrentDirectoryW(sub.c_str()));

    // The one listed drive is the temporary folder's drive, taken from the first character of its
    // path.
    Volumes volumes(std::make_shared<FixedSource>(
        std::vector<Drive>{{std::string{folder.path()[0], ':', '\\'}, "", ""}}));
    EXPECT_EQ(platform::processCurrentFolder(), folder.pathOf("Sub"));
    // Before rememberFolder, drive 0 reports the process's current folder, because it is the
    // current drive. Afterwards it reports the remembered folder, and index 3, past the list,
    // gives an empty string.
    EXPECT_EQ(volumes.currentFolder(0), folder.pathOf("Sub"));
    volumes.rememberFolder(folder.path());
    EXPECT_EQ(volumes.currentFolder(0), folder.path());
    EXPECT_EQ(volumes.currentFolder(3), "");

    ASSERT_TRUE(SetCurrentDirectoryW(saved));
}

// A drive with no current folder yet falls back to its root, written with a backslash.
TEST(VolumesWin32Test, CurrentFolderOfAnotherDriveIsItsRootUntilSet) {
    const char letter = absentDriveLetter();
    if (letter == '\0') {
        GTEST_SKIP() << "every drive letter is in use";
    }
    Volumes volumes(std::make_shared<FixedSource>(
        std::vector<Drive>{{std::string{letter, ':', '\\'}, "", ""}}));
    EXPECT_EQ(volumes.currentFolder(0), (std::string{letter, ':', '\\'}));
}

}  // namespace
