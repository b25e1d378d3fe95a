// Mapping a network drive for real: `gio mount` started through platform::mountNetworkShare, with
// the user name and the password answered on its standard input, connects an sftp share of the
// test's own sshd, and the drive list read from this process's mount table then shows the share
// as a drive under the gvfsd-fuse mount.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/network_mount.h"
#include "platform/posix/mount_table.h"
#include "platform/volumes.h"
#include "support/sftp_share.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> driveMountPoints() {
    std::vector<std::string> mountPoints;
    for (const platform::Drive& drive : platform::enumerateDrives()) {
        mountPoints.push_back(drive.mountPoint);
    }
    return mountPoints;
}

bool listed(const std::vector<std::string>& mountPoints, const std::string& mountPoint) {
    return std::find(mountPoints.begin(), mountPoints.end(), mountPoint) != mountPoints.end();
}

std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

}  // namespace

class NetworkDriveSftpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { share_ = testsupport::SftpShare::start(skipReason_, error_); }
    static void TearDownTestSuite() { share_.reset(); }

    void SetUp() override {
        if (!skipReason_.empty()) {
            GTEST_SKIP() << "no real sftp share: " << skipReason_;
        }
        ASSERT_NE(share_, nullptr) << "starting the sftp share failed: " << error_;
    }

    // Connects through the program's own mounter call, as the network drive dialog does.
    static platform::MountOutcome connect(bool userInAddress, const std::string& user,
                                          const std::string& password) {
        return platform::mountNetworkShare(platform::defaultMounterCommand(),
                                           share_->address(userInAddress), user, password, 60s);
    }

    // How often sshd let the test user in with a password.
    static std::size_t logins() {
        return countOf(share_->serverLog(), "Accepted password for " + share_->user() + " ");
    }

    // The drive the share became is listed by the drive enumeration, opens, and holds the
    // server's files; after unmounting it is gone from the list.
    static void expectShareIsADriveUntilUnmounted(bool userInAddress) {
        const std::string shareFolder = share_->shareFolder(userInAddress);
        // gvfsd-fuse shows a new share's folder a moment after the mounter returns; on a busy
        // machine that moment can be long.
        std::vector<std::string> drives = driveMountPoints();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!listed(drives, shareFolder) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            drives = driveMountPoints();
        }
        EXPECT_TRUE(listed(drives, shareFolder))
            << shareFolder << " is not among the " << drives.size() << " drives";

        platform::Volumes volumes(platform::makeSystemVolumeSource());
        const auto index = volumes.driveIndexForText(shareFolder);
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(volumes.drives()[*index].fsType, "fuse.gvfsd-fuse");
        EXPECT_EQ(volumes.probe(*index), platform::kErrorNone);
        // The share is the server's "/": the served folder is reached through it.
        EXPECT_EQ(readWhole(shareFolder + share_->servedFolder() + "/" +
                            testsupport::SftpShare::kMarkerName),
                  testsupport::SftpShare::kMarkerText);

        EXPECT_EQ(share_->unmount(share_->address(userInAddress)), "");
        EXPECT_FALSE(listed(driveMountPoints(), shareFolder));
    }

    static std::unique_ptr<testsupport::SftpShare> share_;
    static std::string skipReason_;
    static std::string error_;
};

std::unique_ptr<testsupport::SftpShare> NetworkDriveSftpTest::share_;
std::string NetworkDriveSftpTest::skipReason_;
std::string NetworkDriveSftpTest::error_;

TEST_F(NetworkDriveSftpTest, PasswordAnsweredOnStandardInputMountsTheShareAsADrive) {
    ASSERT_FALSE(listed(driveMountPoints(), share_->shareFolder(true)));
    const std::size_t loginsBefore = logins();
    const platform::MountOutcome outcome =
        connect(/*userInAddress=*/true, share_->user(), share_->password());
    ASSERT_TRUE(outcome.connected) << outcome.errorText;
    EXPECT_EQ(outcome.errorText, "");
    EXPECT_EQ(logins(), loginsBefore + 1);
    expectShareIsADriveUntilUnmounted(true);
}

TEST_F(NetworkDriveSftpTest, UserNameAndPasswordAnsweredOnStandardInputMountTheShareAsADrive) {
    // No user in the address: the mounter asks for the user name as well.
    ASSERT_FALSE(listed(driveMountPoints(), share_->shareFolder(false)));
    const std::size_t loginsBefore = logins();
    const platform::MountOutcome outcome =
        connect(/*userInAddress=*/false, share_->user(), share_->password());
    ASSERT_TRUE(outcome.connected) << outcome.errorText;
    EXPECT_EQ(logins(), loginsBefore + 1);
    expectShareIsADriveUntilUnmounted(false);
}

TEST_F(NetworkDriveSftpTest, WrongPasswordFailsWithTheMounterErrorAndMountsNothing) {
    // Nothing like the real password, so that no message could give that away.
    const std::string wrong = "wrong-password";
    const std::size_t loginsBefore = logins();
    const auto started = std::chrono::steady_clock::now();
    const platform::MountOutcome outcome = connect(/*userInAddress=*/true, share_->user(), wrong);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 50s) << "the mounter kept asking";
    EXPECT_FALSE(outcome.connected);
    // gio's own words, naming the address.
    EXPECT_EQ(outcome.errorText, "gio: " + share_->address(true) + ": Permission denied");
    EXPECT_EQ(outcome.errorText.find(wrong), std::string::npos);
    EXPECT_GE(countOf(share_->serverLog(), "Failed password for " + share_->user() + " "), 1U);
    EXPECT_EQ(logins(), loginsBefore);

    // Nothing was mounted: the gvfsd-fuse mount holds no share, and no drive lies under it. (The
    // folder is listed rather than looked up: a lookup may find what the kernel still caches of
    // a share unmounted a moment ago.)
    EXPECT_EQ(platform::posix::listShareFolders(share_->fuseMountPoint()),
              std::vector<std::string>{});
    for (const std::string& mountPoint : driveMountPoints()) {
        EXPECT_FALSE(platform::pathIsOnMount(mountPoint, share_->fuseMountPoint())) << mountPoint;
    }
}
