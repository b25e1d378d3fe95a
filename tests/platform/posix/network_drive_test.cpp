#include "platform/network_drive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fake_mounter.h"
#include "support/param_name.h"
#include "support/temp_folder.h"

// Connecting a share through the mounter (a stand-in for `gio mount` here): the prompts it gets
// answered, the argument vector, and how a failure reads.
namespace {

class NetworkDriveTest : public testing::Test {
protected:
    testsupport::TempFolder folder_;
    std::string mounter_ = testsupport::writeFakeMounter(folder_);
};

TEST_F(NetworkDriveTest, DefaultMounterIsGio) {
    EXPECT_EQ(platform::defaultMounterCommand(), (std::vector<std::string>{"gio", "mount"}));
}

struct PromptRow {
    const char* what;
    std::string address;
    std::string user;
    std::string password;
    bool connected;
    std::string error;
};

class AnswersThePrompts : public testing::TestWithParam<PromptRow> {
protected:
    testsupport::TempFolder folder_;
    std::string mounter_ = testsupport::writeFakeMounter(folder_);
};

TEST_P(AnswersThePrompts, AsTheMounterAsks) {
    const PromptRow& row = GetParam();
    const platform::MountOutcome outcome =
        platform::mountNetworkShare({mounter_}, row.address, row.user, row.password);
    EXPECT_EQ(outcome.connected, row.connected);
    EXPECT_EQ(outcome.errorText, row.error);
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, AnswersThePrompts,
    testing::Values(
        PromptRow{"password only", "sftp://anna@server/", "", "p@ss word;$(x)", true, ""},
        PromptRow{"wrong password", "sftp://anna@server/", "", "wrong", false,
                  "fake mount: permission denied"},
        PromptRow{"user, domain, password", "smb://server/share", "anna", "secret", true, ""},
        PromptRow{"wrong user", "smb://server/share", "bob", "secret", false,
                  "fake mount: wrong user, domain or password"},
        // A question the user never saw is not answered: the mounter gets the end of its input.
        PromptRow{"unknown host key", "sftp://unknown-host/", "", "", false,
                  "fake mount: cancelled"},
        PromptRow{"error text", "nfs://elsewhere/", "", "", false,
                  "fake mount: unexpected address nfs://elsewhere/"}),
    [](const testing::TestParamInfo<PromptRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

TEST_F(NetworkDriveTest, ArgumentsAreNotSeenByAShell) {
    const std::string marker = folder_.pathOf("shell-ran");
    const std::string address = "smb://x/;touch " + marker;
    const platform::MountOutcome outcome = platform::mountNetworkShare({mounter_}, address, "", "");
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.errorText, "fake mount: unexpected address " + address);
    EXPECT_FALSE(folder_.exists("shell-ran"));
}

TEST_F(NetworkDriveTest, MissingMounter) {
    const platform::MountOutcome outcome = platform::mountNetworkShare(
        {folder_.pathOf("no-such-mounter")}, "smb://server/share", "", "");
    EXPECT_FALSE(outcome.connected);
    EXPECT_NE(outcome.errorText.find("no-such-mounter"), std::string::npos) << outcome.errorText;
}

TEST_F(NetworkDriveTest, MounterThatHangsIsStopped) {
    const platform::MountOutcome outcome = platform::mountNetworkShare(
        {mounter_}, "ftp://slow/", "", "", std::chrono::milliseconds(300));
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.errorText, std::string("timed out"));
}

}  // namespace
