// A FUSE mount whose server has stopped answering (SIGSTOP): listing the drives must not touch it,
// and asking whether it can be used must come back within the probe limit, as unavailable.
//
// Each case runs in a mount namespace of the test's own, so that no other process of the machine
// ever meets the stopped server.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/volumes.h"
#include "support/fat_mount.h"
#include "support/mount_namespace.h"

namespace {

using namespace std::chrono_literals;

// Far beyond any answer a working mount gives, far below a hang: the bound that tells them apart.
constexpr auto kGenerous = 20s;

// Runs `work` on a thread of its own and waits up to `limit` for it. A call that does not return
// is left behind on its thread, which the resumed server later lets go.
bool returnsWithin(std::chrono::steady_clock::duration limit, std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    return done.wait_for(limit) == std::future_status::ready;
}

int threadCount() {
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(tasks);
    }
    return count;
}

bool lists(const std::vector<platform::Drive>& drives, const std::string& mountPoint) {
    return std::any_of(drives.begin(), drives.end(), [&](const platform::Drive& drive) {
        return drive.mountPoint == mountPoint;
    });
}

class DeadMount : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!testsupport::enterPrivateMountNamespace(reason)) {
            GTEST_SKIP() << reason;
        }
        fat_ = testsupport::FatMount::create(reason);
        if (!fat_) {
            GTEST_SKIP() << reason;
        }
        fat_->stopServerAndOutwaitCache();
    }

    void TearDown() override {
        if (fat_) {
            fat_->resumeServer();
        }
        fat_.reset();
    }

    std::unique_ptr<testsupport::FatMount> fat_;
};

// What a call left behind on its thread wrote: shared with the thread, which may outlive the case.
template <typename T>
using Shared = std::shared_ptr<T>;

TEST_F(DeadMount, ListingTheDrivesDoesNotTouchIt) {
    const auto drives = std::make_shared<std::vector<platform::Drive>>();
    ASSERT_TRUE(returnsWithin(kGenerous, [drives] { *drives = platform::enumerateDrives(); }))
        << "the drive list waited for the stopped server";
    // Listed all the same: it is a drive that cannot be used, found out when it is chosen.
    EXPECT_TRUE(lists(*drives, fat_->path()));
}

TEST_F(DeadMount, VolumesAreMadeAndRereadWithoutTouchingIt) {
    ASSERT_TRUE(returnsWithin(kGenerous, [] {
        platform::Volumes volumes;
        volumes.reread();
    })) << "making or re-reading the drives waited for the stopped server";
}

TEST_F(DeadMount, ProbeGivesUnavailableWithinItsLimitAndKeepsTheCallerGoing) {
    auto volumes = std::make_shared<platform::Volumes>();
    volumes->setProbeLimit(300ms);
    const auto index = volumes->driveIndexForPath(fat_->path());
    ASSERT_TRUE(index.has_value());
    ASSERT_EQ(volumes->drives()[*index].mountPoint, fat_->path());

    struct Seen {
        int code = -1;
        int waits = 0;
    };
    const Shared<Seen> seen = std::make_shared<Seen>();
    const std::size_t drive = *index;
    ASSERT_TRUE(returnsWithin(kGenerous, [volumes, seen, drive] {
        seen->code = volumes->probe(drive, [seen] { ++seen->waits; });
    })) << "the probe waited for the stopped server";
    EXPECT_EQ(seen->code, platform::kErrorDriveUnavailable);
    // The caller was called back while it waited: a window keeps painting.
    EXPECT_GT(seen->waits, 0);
}

TEST_F(DeadMount, ADeadDriveTiesUpOneThreadHoweverOftenItIsChosen) {
    platform::Volumes volumes;
    volumes.setProbeLimit(100ms);
    const auto index = volumes.driveIndexForPath(fat_->path());
    ASSERT_TRUE(index.has_value());
    const int before = threadCount();
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(volumes.probe(*index), platform::kErrorDriveUnavailable);
    }
    EXPECT_LE(threadCount(), before + 1);
}

TEST_F(DeadMount, TheDriveAnswersAgainOnceItsServerDoes) {
    platform::Volumes volumes;
    volumes.setProbeLimit(100ms);
    const auto index = volumes.driveIndexForPath(fat_->path());
    ASSERT_TRUE(index.has_value());
    ASSERT_EQ(volumes.probe(*index), platform::kErrorDriveUnavailable);

    fat_->resumeServer();
    volumes.setProbeLimit(std::chrono::duration_cast<std::chrono::milliseconds>(kGenerous));
    // The question left waiting is answered now, or the next probe asks afresh: the drive opens.
    EXPECT_EQ(volumes.probe(*index), 0);
}

// The probe's thread stays stuck in the kernel; the process ends all the same.
TEST_F(DeadMount, TheProcessEndsWithAProbeStuck) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::Volumes volumes;
        volumes.setProbeLimit(200ms);
        const auto index = volumes.driveIndexForPath(fat_->path());
        const int code = index ? volumes.probe(*index) : -1;
        std::exit(code == platform::kErrorDriveUnavailable ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + kGenerous;
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the process did not end while its probe was stuck";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
