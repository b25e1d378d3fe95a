// Mapping a network drive for real: `gio mount` started through platform::mountNetworkShare, with
// the user name and the password answered on its standard input, connects an sftp share of the
// test's own sshd, and the drive list read from this process's mount table then shows the share
// as a drive under the gvfsd-fuse mount.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_renamer.h"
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

// On the share as gvfsd-fuse shows it, a rename never replaces a file; a rename to a free name
// either works or, where the file system gives no way to rename without that risk, is refused
// with its reason (and then nothing changes).
TEST_F(NetworkDriveSftpTest, RenamesOnTheShareNeverReplaceAFile) {
    const platform::MountOutcome outcome =
        connect(/*userInAddress=*/true, share_->user(), share_->password());
    ASSERT_TRUE(outcome.connected) << outcome.errorText;
    // A folder that the share's user may write in, made on this side (the server is this machine).
    const std::string local = share_->servedFolder() + "/renames";
    ASSERT_EQ(::mkdir(local.c_str(), 0777), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(local.c_str(), 0777), 0);
    const std::string folder = share_->shareFolder(true) + local;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    const std::string marker = share_->shareFolder(true) + share_->servedFolder() + "/" +
                               testsupport::SftpShare::kMarkerName;
    while (readWhole(marker).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    for (const char* name : {"First.TXT", "Second.TXT"}) {
        std::ofstream file(folder + "/" + name, std::ios::binary);
        file << name;
        file.close();
        ASSERT_TRUE(file) << "cannot write " << name << " on the share: " << std::strerror(errno);
    }
    {
        const platform::FolderRenamer renamer(folder);
        ASSERT_FALSE(renamer.openError()) << renamer.openError().message();
        EXPECT_TRUE(renamer.renameNoReplace("First.TXT", "Second.TXT"));
        EXPECT_EQ(readWhole(folder + "/Second.TXT"), "Second.TXT");
        EXPECT_EQ(readWhole(folder + "/First.TXT"), "First.TXT");

        const std::error_code toFree = renamer.renameNoReplace("First.TXT", "~first.txt");
        if (toFree) {
            EXPECT_EQ(toFree, platform::replaceRiskError()) << toFree.message();
            EXPECT_EQ(readWhole(folder + "/First.TXT"), "First.TXT");
        } else {
            EXPECT_EQ(readWhole(folder + "/~first.txt"), "First.TXT");
        }
        std::cout << "[ share    ] a rename to a free name on gvfsd-fuse: "
                  << (toFree ? "refused, " + toFree.message() : std::string("done")) << "\n";
    }
    for (const char* name : {"First.TXT", "Second.TXT", "~first.txt"}) {
        std::remove((local + "/" + name).c_str());
    }
    ::rmdir(local.c_str());
    EXPECT_EQ(share_->unmount(share_->address(true)), "");
}
