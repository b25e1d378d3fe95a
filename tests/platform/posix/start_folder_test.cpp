/*
 * Checks that enterFolder changes the process's working folder and reports Entered, Unreadable or
 * NotFound, with the errc and the text to show. The fixture records the starting folder before
 * anything else, and TearDown changes back to it, so later tests start from the same place.
 * TearDown runs before the members are destroyed, which means the process has left the temporary
 * folder before folder_ goes away.
 */
#include "platform/start_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/volumes.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class PosixStartFolderTest : public ::testing::Test {
protected:
    // An ASSERT here fails the test when the starting folder cannot be re-entered.
    void TearDown() override { ASSERT_EQ(chdir(before_.c_str()), 0); }

    // Declared before folder_, so it is initialised first and holds the folder the test started
    // in.
    const std::string before_ = platform::processCurrentFolder();
    testsupport::TempFolder folder_;
};

// Names are bytes: a folder whose name is not UTF-8 is entered as given and shown with its odd
// byte marked.
TEST_F(PosixStartFolderTest, EntersAFolderWhoseNameIsNotUtf8) {
    folder_.makeFolder("caf\xE9");
    const platform::FolderEntry entry = platform::enterFolder(folder_.pathOf("caf\xE9"), 2s);
    EXPECT_EQ(entry.result, platform::FolderEntryResult::Entered);
    EXPECT_EQ(platform::processCurrentFolder(), folder_.pathOf("caf\xE9"));
    // Only the shown text escapes the byte. The real working folder compared just above is the raw
    // path.
    EXPECT_EQ(entry.shownFolder, folder_.path() + "/caf\\xE9");
}

// A link to a folder is entered as the link (no resolving ahead of time).
TEST_F(PosixStartFolderTest, EntersThroughALink) {
    folder_.makeFolder("real");
    folder_.writeFile("real/inside.txt");
    folder_.makeSymlink("link", "real");
    EXPECT_EQ(platform::enterFolder(folder_.pathOf("link"), 2s).result,
              platform::FolderEntryResult::Entered);
    // The relative check passes only if the working folder now holds the target's file, which
    // shows the change went through the link.
    EXPECT_EQ(access("inside.txt", F_OK), 0);
}

TEST_F(PosixStartFolderTest, AFolderThatCannotBeListedIsUnreadable) {
    // The check cannot fail as root, so the test is skipped rather than passed.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder whatever its permissions";
    }
    folder_.makeFolder("locked");
    ASSERT_EQ(chmod(folder_.pathOf("locked").c_str(), 0), 0);
    const platform::FolderEntry entry = platform::enterFolder(folder_.pathOf("locked"), 2s);
    // Permissions are restored before any expectation runs, so the temporary folder can still be
    // cleaned up even when a check fails.
    chmod(folder_.pathOf("locked").c_str(), 0700);
    EXPECT_EQ(entry.result, platform::FolderEntryResult::Unreadable);
    EXPECT_EQ(entry.error, std::errc::permission_denied);
    // A failed entry leaves the working folder where it was.
    EXPECT_EQ(platform::processCurrentFolder(), before_);
}

TEST_F(PosixStartFolderTest, ADanglingLinkIsNotFound) {
    folder_.makeSymlink("dangling", "nowhere");
    EXPECT_EQ(platform::enterFolder(folder_.pathOf("dangling"), 2s).result,
              platform::FolderEntryResult::NotFound);
}

}  // namespace
