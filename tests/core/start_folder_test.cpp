/*
 * Tests the start-folder step: enterStartFolder takes a parsed start command and, for an Open
 * action with a folder, makes that folder the process's current folder, returning no value on
 * success and a message on failure. startFolderMessage builds that message from a platform
 * FolderEntry. The fixture enters a fresh temporary folder before each case and returns to the
 * earlier current folder afterwards, so cases can give relative names and read the result through
 * processCurrentFolder. Each failure message names the folder in quotes, says why, and ends with a
 * fixed line saying the program will open in the current folder.
 */
#include "core/start_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "platform/volumes.h"
#include "support/param_name.h"
#include "support/temp_folder.h"

namespace {

using core::StartAction;
using core::StartCommand;

// An Open command for the given folder, with its third member left empty.
StartCommand open(std::string folder) {
    return StartCommand{StartAction::Open, std::move(folder), {}};
}

// Every case starts in a fresh temporary folder, which then holds a file "file.txt" and a folder
// "sub", and goes back to the test program's own current folder at its end.
class StartFolderTest : public ::testing::Test {
protected:
    // The file and subfolder are made before entering the folder; a failed ASSERT here ends the
    // case before its body runs.
    void SetUp() override {
        folder_.writeFile("file.txt");
        folder_.makeFolder("sub");
        ASSERT_EQ(core::enterStartFolder(open(folder_.path())), std::nullopt);
    }
    // The result is ignored: a failure to go back cannot be reported usefully at this point.
    void TearDown() override { (void)core::enterStartFolder(open(before_)); }

    std::string current() const { return platform::processCurrentFolder(); }

    // Member initialisers run in declaration order at construction, before SetUp, so this holds
    // the folder the program was in before the case.
    const std::string before_ = platform::processCurrentFolder();
    testsupport::TempFolder folder_;
};

TEST_F(StartFolderTest, NoFolderLeavesTheCurrentFolder) {
    // An empty folder is not an error: no message, and the current folder is still the temporary
    // one.
    EXPECT_EQ(core::enterStartFolder(open("")), std::nullopt);
    EXPECT_EQ(current(), folder_.path());
}

TEST_F(StartFolderTest, OnlyOpenMovesTheCurrentFolder) {
    // Each non-Open action is given a real subfolder, which must be left unentered and produce no
    // message.
    for (const auto action : {StartAction::Help, StartAction::Version, StartAction::UsageError}) {
        EXPECT_EQ(core::enterStartFolder(StartCommand{action, folder_.pathOf("sub"), {}}),
                  std::nullopt);
        EXPECT_EQ(current(), folder_.path());
    }
}

TEST_F(StartFolderTest, AnAbsoluteFolderBecomesTheCurrentFolder) {
    EXPECT_EQ(core::enterStartFolder(open(folder_.pathOf("sub"))), std::nullopt);
    EXPECT_EQ(current(), folder_.pathOf("sub"));
}

TEST_F(StartFolderTest, ARelativeFolderIsTakenFromTheCurrentFolder) {
    // "sub" and ".." are both resolved against the current folder at the time of the call: down
    // into the subfolder, then back up.
    EXPECT_EQ(core::enterStartFolder(open("sub")), std::nullopt);
    EXPECT_EQ(current(), folder_.pathOf("sub"));
    EXPECT_EQ(core::enterStartFolder(open("..")), std::nullopt);
    EXPECT_EQ(current(), folder_.path());
}

struct ProblemCase {
    const char* what;
    const char* name;
    const char* before;  // the message up to the folder's name
    const char* after;   // the message after it
};

// Combines the fixture's temporary folder with one problem row per test.
class StartFolderProblemTest : public StartFolderTest,
                               public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(StartFolderProblemTest, TellsWhyAndStaysInTheCurrentFolder) {
    const ProblemCase& c = GetParam();
    // The message names the folder as the system resolves it, with its own separators.
    std::string name = c.name;
    // The row writes "missing/sub" with '/', so it is rewritten with the platform's separator to
    // match the path the message quotes.
    std::replace(name.begin(), name.end(), '/', platform::pathSeparator());
    const std::string given = folder_.pathOf(name);
    const std::optional<std::string> message = core::enterStartFolder(open(given));
    ASSERT_TRUE(message.has_value());
    // The expected message is before, the quoted full path, after, a blank line and the fixed
    // closing sentence; for "file.txt" before is empty, so the message opens with the quoted path.
    EXPECT_EQ(*message, std::string(c.before) + "“" + given + "”" + c.after +
                            "\n\n程序将在当前文件夹中打开。");
    EXPECT_EQ(current(), folder_.path());
}

INSTANTIATE_TEST_SUITE_P(
    Problems, StartFolderProblemTest,
    ::testing::Values(ProblemCase{"missing", "missing", "找不到文件夹", "。"},
                      ProblemCase{"missing parent", "missing/sub", "找不到文件夹", "。"},
                      ProblemCase{"a file", "file.txt", "", "不是文件夹。"}),
    [](const auto& row) { return testsupport::alphanumericName(row.param.what); });

// A folder that exists but cannot be entered: the message gives the system's reason.
TEST(StartFolderMessage, UnreadableGivesTheReason) {
    // The entry is built directly from a result kind, an error code and a name, so no unreadable
    // folder has to exist; the reason text for permission_denied is the same one the run report
    // shows.
    const platform::FolderEntry entry{platform::FolderEntryResult::Unreadable,
                                      std::make_error_code(std::errc::permission_denied), "X"};
    EXPECT_EQ(core::startFolderMessage(entry),
              "无法读取文件夹“X”：拒绝访问。\n\n程序将在当前文件夹中打开。");
}

TEST(StartFolderMessage, NoAnswerSaysSo) {
    // NoAnswer carries an empty error code, and its message gives no reason, only that the folder
    // did not respond.
    const platform::FolderEntry entry{platform::FolderEntryResult::NoAnswer, {}, "X"};
    EXPECT_EQ(core::startFolderMessage(entry), "文件夹“X”没有响应。\n\n程序将在当前文件夹中打开。");
}

}  // namespace
