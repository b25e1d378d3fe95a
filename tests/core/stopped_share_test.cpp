// The window's procedures on a share whose server has stopped answering (a FUSE server stopped
// with SIGSTOP, as a network share or a sleeping USB disk behaves): nothing waits in the kernel on
// the window's thread, every wait ends within its limit with the window given its turns, and the
// user is told. Each case runs in a mount namespace of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/main_window_presenter.h"
#include "platform/paths.h"
#include "support/fake_main_window_view.h"
#include "support/fake_volume_source.h"
#include "support/fat_mount.h"
#include "support/mount_namespace.h"
#include "support/param_name.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using core::MessageKind;
using testsupport::FakeMainWindowView;
using testsupport::TempFolder;

class StoppedShare : public testing::Test {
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
        share_ = std::make_unique<TempFolder>(fat_->path());
        share_->writeFile("Photo.JPG");
        share_->makeFolder("Inner");
        local_.writeFile("Local.TXT");
        // The share's drive answers its probe: the server stops after it (the drive dies after a
        // good probe), so only the calls that follow meet the stopped server.
        source_->add(local_.path()).add(fat_->path());
        volumes_ = std::make_shared<platform::Volumes>(source_);
        view_.volumes = volumes_;
    }

    void TearDown() override {
        if (fat_) {
            fat_->resumeServer();
        }
        presenter_.reset();
        share_.reset();
        fat_.reset();
    }

    core::MainWindowPresenter& startIn(const std::string& folder) {
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        presenter_ = std::make_unique<core::MainWindowPresenter>(view_, volumes_, journals_.path());
        const auto started = std::chrono::steady_clock::now();
        presenter_->load();
        loadTook_ = std::chrono::steady_clock::now() - started;
        std::filesystem::current_path(before);
        return *presenter_;
    }

    std::string shareDriveText() const {
        return platform::Volumes::driveText(
            volumes_->drives()[*volumes_->driveIndexForPath(fat_->path())]);
    }

    std::unique_ptr<testsupport::FatMount> fat_;
    std::unique_ptr<TempFolder> share_;
    TempFolder local_;
    TempFolder journals_;
    std::shared_ptr<testsupport::FakeVolumeSource> source_ =
        std::make_shared<testsupport::FakeVolumeSource>();
    std::shared_ptr<platform::Volumes> volumes_;
    FakeMainWindowView view_;
    std::unique_ptr<core::MainWindowPresenter> presenter_;
    std::chrono::steady_clock::duration loadTook_{};
};

// Started in a folder of the share: the window can appear within the start's limit, with the
// folder's lists empty, and once it is up the user is told why.
TEST_F(StoppedShare, StartingInItShowsTheWindowAtOnceAndTellsWhy) {
    const std::string folder = share_->path();
    // The process's current folder is set while the server still answers, as a user's shell
    // would have it.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    fat_->stopServerAndOutwaitCache();
    presenter_ = std::make_unique<core::MainWindowPresenter>(view_, volumes_, journals_.path());
    const auto started = std::chrono::steady_clock::now();
    presenter_->load();
    const auto took = std::chrono::steady_clock::now() - started;
    std::filesystem::current_path(before);

    EXPECT_LT(took, 2s) << "the start waited for the stopped server";
    EXPECT_GT(view_.answerWaits, 10) << "the window got no turns while the start waited";
    EXPECT_EQ(view_.folder, platform::normalizePath(folder));
    EXPECT_TRUE(view_.names().empty());
    EXPECT_TRUE(view_.messages.empty()) << "no box before the window is up";

    presenter_->finishStartUp();
    ASSERT_FALSE(view_.messages.empty());
    EXPECT_EQ(view_.messages[0].kind, MessageKind::Stop);
    EXPECT_EQ(view_.messages[0].text,
              core::folderNotAnsweringText(platform::normalizePath(folder)));
}

struct NavigationRow {
    const char* what;
    enum { OpenFolder, ChangeDrive } how;
};

void PrintTo(const NavigationRow& row, std::ostream* out) {
    *out << row.what;
}

class StoppedShareNavigation : public StoppedShare,
                               public testing::WithParamInterface<NavigationRow> {};

// Moving into the share: error 68 within the listing's limit, the window given its turns, the
// message, and the lists where they were.
TEST_P(StoppedShareNavigation, IsReportedUnavailableWithinTheLimit) {
    startIn(local_.path());
    view_.selectDriveOf(local_.path());
    fat_->stopServerAndOutwaitCache();
    view_.clearLog();
    const auto started = std::chrono::steady_clock::now();
    if (GetParam().how == NavigationRow::OpenFolder) {
        // The share's folder as a row of Dir1 would name it.
        EXPECT_EQ(presenter_->openFolder(share_->path()), platform::kErrorDriveUnavailable);
    } else {
        view_.drive = shareDriveText();
        presenter_->Drive1Change();
        ASSERT_EQ(view_.messages.size(), 1u);
        EXPECT_EQ(view_.messages[0].text, core::driveUnavailableText(shareDriveText()));
        EXPECT_EQ(view_.drive, platform::Volumes::driveText(volumes_->drives()[0]))
            << "Drive1 goes back to the folder's drive";
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, core::FileSystemAccess::kListingLimit * 2 + 1s);
    EXPECT_GT(view_.answerWaits, 10) << "the window got no turns while it waited";
    EXPECT_EQ(view_.folder, platform::normalizePath(local_.path()));
    EXPECT_EQ(view_.names(), std::vector<std::string>{"Local.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoppedShareNavigation,
    testing::Values(NavigationRow{"a folder of the share is opened", NavigationRow::OpenFolder},
                    NavigationRow{"the share's drive is chosen", NavigationRow::ChangeDrive}),
    [](const testing::TestParamInfo<NavigationRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// An end asked for while a call waits for the stopped server (SIGTERM, the session's end): the
// wait is abandoned at once, not at its limit, and the program ends.
TEST_F(StoppedShare, AnEndAskedForWhileACallWaitsEndsTheProgramAtOnce) {
    startIn(local_.path());
    fat_->stopServerAndOutwaitCache();
    view_.onWaitForAnswer = [this](int wait) {
        if (wait == 5) {
            presenter_->requestEnd();
        }
    };
    const auto started = std::chrono::steady_clock::now();
    presenter_->openFolder(share_->path());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_TRUE(view_.closed);
    EXPECT_TRUE(view_.ended);
}

// A run in a folder of the share whose server stopped after the list was read: the run cannot
// open the folder within the limit, renames nothing, ends as usual with the window given its turns
// meanwhile, and the report says why; once the server is back every file is as it was.
TEST_F(StoppedShare, ARunInAFolderThatStoppedAnsweringRenamesNothingAndSaysWhy) {
    share_->writeFile("Second.JPG");
    startIn(share_->path());
    ASSERT_EQ(view_.names().size(), 2u);
    view_.selectAll();
    fat_->stopServerAndOutwaitCache();
    int yields = 0;
    view_.onYield = [&](int) { ++yields; };
    const auto started = std::chrono::steady_clock::now();
    presenter_->Command1Click(0);
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              core::FileSystemAccess::kListingLimit * 3 + 2s);

    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].kind, MessageKind::Warning);
    EXPECT_NE(view_.messages[0].text.find("没有应答"), std::string::npos) << view_.messages[0].text;
    EXPECT_GT(yields, 100) << "the window got no turns while the run waited";
    EXPECT_TRUE(view_.enabled(forms::MainControl::Drive1)) << "the run ended as usual";

    fat_->resumeServer();
    EXPECT_EQ(share_->readFile("Photo.JPG"), "Photo.JPG");
    EXPECT_EQ(share_->readFile("Second.JPG"), "Second.JPG");
}

// The program asked to end while the run waits for the stopped share: the wait is abandoned at
// once and the program ends.
TEST_F(StoppedShare, AnEndAskedForWhileTheRunWaitsEndsItAtOnce) {
    startIn(share_->path());
    view_.selectAll();
    fat_->stopServerAndOutwaitCache();
    bool asked = false;
    view_.onYield = [&](int yield) {
        if (!asked && yield > 20 && !view_.enabled(forms::MainControl::Drive1)) {
            asked = true;
            presenter_->requestEnd();
        }
    };
    const auto started = std::chrono::steady_clock::now();
    presenter_->Command1Click(0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
    EXPECT_TRUE(view_.closed);
    EXPECT_TRUE(view_.ended);
    EXPECT_TRUE(view_.messages.empty()) << "no box on the way out";
}

}  // namespace
