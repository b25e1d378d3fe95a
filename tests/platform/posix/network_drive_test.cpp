#include "platform/network_mount.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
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

// Far beyond what a mounter that answers needs, far below a hang.
constexpr auto kGenerous = std::chrono::seconds(20);

// Runs `work` on a thread of its own and waits up to `limit` for it; a call that does not return
// is left behind on its thread.
bool returnsWithin(std::chrono::steady_clock::duration limit, std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    return done.wait_for(limit) == std::future_status::ready;
}

// The process ids a stand-in mounter wrote into `pidFile`, one a line.
std::vector<pid_t> pidsIn(const std::string& pidFile) {
    std::vector<pid_t> pids;
    std::ifstream in(pidFile);
    long pid = 0;
    while (in >> pid) {
        pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

// Gone, or ended and waiting to be reaped by whoever it was left to (a zombie).
bool processIsGone(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        return true;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

struct StubbornRow {
    const char* what;
    std::string script;  // $0 is the pid file
};

void PrintTo(const StubbornRow& row, std::ostream* out) {
    *out << row.what;
}

class EndsTheMounterForSure : public testing::TestWithParam<StubbornRow> {
protected:
    testsupport::TempFolder folder_;
};

// A mounter that outlives its time, or is cancelled, is ended with everything it started: SIGTERM,
// then SIGKILL for what ignores it.
TEST_P(EndsTheMounterForSure, OnTimeOutAndOnCancel) {
    for (const bool cancel : {false, true}) {
        const std::string pidFile = folder_.pathOf(cancel ? "cancelled.pid" : "timed-out.pid");
        const std::vector<std::string> command = {"/bin/sh", "-c", GetParam().script, pidFile};
        const auto outcome = std::make_shared<platform::MountOutcome>();
        if (cancel) {
            auto mount =
                std::make_shared<platform::NetworkMount>(command, "smb://silent/share", "", "");
            // Both processes are up before the cancel.
            const auto until = std::chrono::steady_clock::now() + kGenerous;
            while (pidsIn(pidFile).size() < 2 && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ASSERT_EQ(pidsIn(pidFile).size(), 2U);
            mount->cancel();
            ASSERT_TRUE(returnsWithin(kGenerous, [mount, outcome] {
                while (!mount->outcome()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                *outcome = *mount->outcome();
            })) << "the cancelled mounter did not end";
            EXPECT_TRUE(outcome->cancelled);
        } else {
            // Time enough for the stand-in to start both its processes before it times out.
            ASSERT_TRUE(returnsWithin(kGenerous, [command, outcome] {
                *outcome = platform::mountNetworkShare(command, "smb://silent/share", "", "",
                                                       std::chrono::milliseconds(3000));
            })) << "the mounter that timed out did not end";
            EXPECT_EQ(outcome->errorText, "timed out");
            EXPECT_FALSE(outcome->cancelled);
        }
        EXPECT_FALSE(outcome->connected);
        const std::vector<pid_t> pids = pidsIn(pidFile);
        ASSERT_EQ(pids.size(), 2U);
        for (const pid_t pid : pids) {
            // The mounter is reaped; what it started is killed and reaped by init.
            const auto until = std::chrono::steady_clock::now() + kGenerous;
            while (!processIsGone(pid) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_TRUE(processIsGone(pid)) << GetParam().what << ", pid " << pid;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mounters, EndsTheMounterForSure,
    testing::Values(StubbornRow{"sleeps", "echo $$ > \"$0\"; sleep 600 & echo $! >> \"$0\"; wait"},
                    StubbornRow{
                        "ignores SIGTERM",
                        "trap '' TERM; echo $$ > \"$0\"; sleep 600 & echo $! >> \"$0\"; wait"},
                    StubbornRow{"closes its output and ignores SIGTERM",
                                "trap '' TERM; exec >/dev/null 2>&1; echo $$ > \"$0\"; sleep 600 & "
                                "echo $! >> \"$0\"; wait"}),
    [](const testing::TestParamInfo<StubbornRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

struct ReasonRow {
    const char* what;
    std::string written;  // the mounter's error output
    std::string shown;    // the error text
};

void PrintTo(const ReasonRow& row, std::ostream* out) {
    *out << row.what;
}

class ReasonFirst : public testing::TestWithParam<ReasonRow> {};

// The mounter's own reason comes before the warnings its libraries logged, each whole.
TEST_P(ReasonFirst, BeforeTheLibraryLog) {
    const platform::MountOutcome outcome = platform::mountNetworkShare(
        {"/bin/sh", "-c", "printf '%s' \"$0\" >&2; exit 2", GetParam().written}, "sftp://server/",
        "", "");
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.errorText, GetParam().shown);
}

const std::string kWarning =
    "(gio:4242): GLib-GIO-WARNING **: 10:00:00.000: Settings schema 'org.gnome.system.proxy' is "
    "not installed";
const std::string kMessage = "** Message: 10:00:00.001: Using the fallback resolver";
const std::string kReason = "gio: sftp://server/: Connection refused";

INSTANTIATE_TEST_SUITE_P(
    Texts, ReasonFirst,
    testing::Values(ReasonRow{"reason after a warning", kWarning + "\n" + kReason + "\n",
                              kReason + "\n" + kWarning},
                    ReasonRow{"reason between log lines",
                              kMessage + "\n" + kReason + "\n" + kWarning + "\n",
                              kReason + "\n" + kMessage + "\n" + kWarning},
                    ReasonRow{"two reason lines", kWarning + "\n" + kReason + "\nsecond line\n",
                              kReason + "\nsecond line\n" + kWarning},
                    ReasonRow{"reason only", kReason + "\n", kReason},
                    ReasonRow{"log only", kWarning + "\n", kWarning},
                    ReasonRow{"a long reason, whole", kWarning + "\n" + std::string(5000, 'x'),
                              std::string(5000, 'x') + "\n" + kWarning}),
    [](const testing::TestParamInfo<ReasonRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

TEST_F(NetworkDriveTest, MounterThatHangsIsStopped) {
    const platform::MountOutcome outcome = platform::mountNetworkShare(
        {mounter_}, "ftp://slow/", "", "", std::chrono::milliseconds(300));
    EXPECT_FALSE(outcome.connected);
    EXPECT_EQ(outcome.errorText, std::string("timed out"));
}

}  // namespace
