// The Windows forms of a folder on the command line: a drive alone and a drive-relative path go
// to that drive's current folder, as in a command prompt, and the message shows the full path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/start_folder.h"
#include "platform/volumes.h"
#include "support/absent_drive.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// before_ is declared ahead of folder_, so it captures the process's current folder before the
// temporary folder exists and before SetUp moves into it. TearDown returns there, so each test
// starts from the same place.
class StartFolderWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.makeFolder("sub");
        folder_.makeFolder("sub\\deeper");
        // Entering the temporary folder first makes it the current drive's current folder, which
        // every test below relies on.
        ASSERT_EQ(platform::enterFolder(folder_.path(), 2s).result,
                  platform::FolderEntryResult::Entered);
    }
    void TearDown() override { (void)platform::enterFolder(before_, 2s); }

    // Takes the drive letter and colon from the temporary folder's path, which this fixture
    // expects to begin with a drive letter.
    std::string drive() const { return folder_.path().substr(0, 2); }  // "C:"

    const std::string before_ = platform::processCurrentFolder();
    testsupport::TempFolder folder_;
};

// A bare "C:" resolves to the drive's current folder, which SetUp set to folder_, so the process
// stays where it was.
TEST_F(StartFolderWin32Test, ADriveAloneIsItsCurrentFolder) {
    const platform::FolderEntry entry = platform::enterFolder(drive(), 2s);
    EXPECT_EQ(entry.result, platform::FolderEntryResult::Entered);
    EXPECT_EQ(platform::processCurrentFolder(), folder_.path());
}

// "C:sub" has no backslash after the colon, so it is resolved against folder_ and lands in its
// "sub" child.
TEST_F(StartFolderWin32Test, ADriveRelativePathStartsAtTheDrivesCurrentFolder) {
    EXPECT_EQ(platform::enterFolder(drive() + "sub", 2s).result,
              platform::FolderEntryResult::Entered);
    EXPECT_EQ(platform::processCurrentFolder(), folder_.pathOf("sub"));
}

TEST_F(StartFolderWin32Test, ForwardSlashesAndARootRelativePathAreTheSystemsToo) {
    // Dropping the first two characters removes the drive and leaves a path that starts at the
    // root. Appending "/sub/deeper" then mixes in forward slashes.
    const std::string belowRoot = folder_.path().substr(2);  // "\users\...\Temp\x"
    std::string slashed = belowRoot + "/sub/deeper";
    EXPECT_EQ(platform::enterFolder(slashed, 2s).result, platform::FolderEntryResult::Entered);
    EXPECT_EQ(platform::processCurrentFolder(), folder_.pathOf("sub\\deeper"));
}

// The relative name is resolved against the current folder for the message, and a failed entry
// leaves the current folder where it was.
TEST_F(StartFolderWin32Test, AMissingRelativeFolderIsShownWithItsFullPath) {
    const platform::FolderEntry entry = platform::enterFolder("missing", 2s);
    EXPECT_EQ(entry.result, platform::FolderEntryResult::NotFound);
    EXPECT_EQ(entry.shownFolder, folder_.pathOf("missing"));
    EXPECT_EQ(platform::processCurrentFolder(), folder_.path());
}

// absentDriveLetter returns '\0' when every letter is assigned, and in that case the test is
// skipped instead of failing.
TEST_F(StartFolderWin32Test, ADriveThatDoesNotExistIsNotFound) {
    const char letter = testsupport::absentDriveLetter();
    if (letter == '\0') {
        GTEST_SKIP() << "every drive letter is taken";
    }
    EXPECT_EQ(platform::enterFolder(std::string(1, letter) + ":\\", 2s).result,
              platform::FolderEntryResult::NotFound);
    EXPECT_EQ(platform::processCurrentFolder(), folder_.path());
}

}  // namespace
