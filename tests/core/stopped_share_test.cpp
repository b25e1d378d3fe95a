// The window's procedures on a share whose server has stopped answering (a FUSE server stopped
// with SIGSTOP, as a network share or a sleeping USB disk behaves): nothing waits in the kernel on
// the window's thread, every wait ends within its limit with the window given its turns, and the
// user is told. Each case runs in a mount namespace of the test's own.
//
// And a share whose server stops in the middle of a run, at an exact file (the tests' own FUSE
// server, told to stop at that file's rename): the run stops there and says so, the next start
// finishes that file, and the files after it are never touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/main_window_presenter.h"
#include "platform/paths.h"
#include "support/conversion_on_disk.h"
#include "support/fake_main_window_view.h"
#include "support/fake_volume_source.h"
#include "support/fat_mount.h"
#include "support/mount_namespace.h"
#include "support/param_name.h"
#include "support/passthrough_mount.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using core::MessageKind;
using testsupport::FakeMainWindowView;
using testsupport::sorted;
using testsupport::TempFolder;

// What every case here has: a journal folder of its own, the drives as the case names them, the
// fake window, and the presenter started on them in a given folder.
class PresenterOnShare {
protected:
    std::unique_ptr<core::MainWindowPresenter> startPresenter(FakeMainWindowView& view,
                                                              const std::string& folder) {
        view.volumes = volumes_;
        const auto before = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        auto presenter =
            std::make_unique<core::MainWindowPresenter>(view, volumes_, journals_.path());
        presenter->load();
        std::filesystem::current_path(before);
        return presenter;
    }

    TempFolder journals_;
    std::shared_ptr<testsupport::FakeVolumeSource> source_ =
        std::make_shared<testsupport::FakeVolumeSource>();
    std::shared_ptr<platform::Volumes> volumes_;
    FakeMainWindowView view_;
    std::unique_ptr<core::MainWindowPresenter> presenter_;
};

class StoppedShare : public testing::Test, protected PresenterOnShare {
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
        presenter_ = startPresenter(view_, folder);
        return *presenter_;
    }

    std::string shareDriveText() const {
        return platform::Volumes::driveText(
            volumes_->drives()[*volumes_->driveIndexForPath(fat_->path())]);
    }

    std::unique_ptr<testsupport::FatMount> fat_;
    std::unique_ptr<TempFolder> share_;
    TempFolder local_;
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

// The folder of the mid-run case: six files whose names all change, each with its own content.
const std::vector<std::string> kShareFiles{"A1.TXT", "B2.TXT", "C3.TXT",
                                           "D4.TXT", "E5.TXT", "F6.TXT"};
const std::vector<std::string> kLowerNames{"a1.txt", "b2.txt", "c3.txt",
                                           "d4.txt", "e5.txt", "f6.txt"};

std::string contentOf(std::size_t file) {
    return "content of file " + std::to_string(file + 1);
}

// What the folder holds, sorted by bytes: the names of files before `stopAt` converted, the rest
// as they were, and the file at `stopAt` under `stoppedFileName`.
std::vector<std::string> namesWith(std::size_t stopAt, const std::string& stoppedFileName) {
    std::vector<std::string> names;
    for (std::size_t file = 0; file < kShareFiles.size(); ++file) {
        names.push_back(file < stopAt    ? kLowerNames[file]
                        : file == stopAt ? stoppedFileName
                                         : kShareFiles[file]);
    }
    return sorted(std::move(names));
}

// Every entry of the folder, sorted by bytes.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return sorted(std::move(names));
}

bool holdsTemporaryName(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name.starts_with("~"); });
}

// Checks `done` every 20 ms for at most `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

struct MidRunRow {
    const char* what;
    std::size_t stopAt;  // the file whose first rename the server stops at
};

void PrintTo(const MidRunRow& row, std::ostream* out) {
    *out << row.what;
}

class ShareStoppingMidRun : public testing::TestWithParam<MidRunRow>, protected PresenterOnShare {
protected:
    void SetUp() override {
        std::string reason;
        if (!testsupport::enterPrivateMountNamespace(reason)) {
            GTEST_SKIP() << reason;
        }
        share_ = testsupport::PassthroughMount::create(reason, kShareFiles[GetParam().stopAt]);
        if (!share_) {
            GTEST_SKIP() << reason;
        }
        folder_ = std::make_unique<TempFolder>(share_->path());
        backing_ = share_->backingPath() + "/" +
                   std::filesystem::path(folder_->path()).filename().string();
        for (std::size_t file = 0; file < kShareFiles.size(); ++file) {
            folder_->writeFile(kShareFiles[file], contentOf(file));
        }
        source_->add(share_->path());
        volumes_ = std::make_shared<platform::Volumes>(source_);
    }

    void TearDown() override {
        if (share_) {
            share_->resumeServer();
        }
        presenter_.reset();
        folder_.reset();
        share_.reset();
    }

    // A start of the program in the share's folder, on this test's journal folder.
    std::unique_ptr<core::MainWindowPresenter> startIn(FakeMainWindowView& view) {
        return startPresenter(view, folder_->path());
    }

    std::size_t journalCount() const {
        const auto names = journals_.entries();
        return static_cast<std::size_t>(
            std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name.ends_with(".journal"); }));
    }

    std::unique_ptr<testsupport::PassthroughMount> share_;
    std::unique_ptr<TempFolder> folder_;
    std::string backing_;  // the share's folder as the server's backing folder holds it
};

// The run stops at the file the share does not answer for, within the limit and with the window
// given its turns; the report names that file and the ones left; the journal stays. Once the
// server answers, its late answer finishes that file and no other: the files after it keep their
// names. The next start leaves no temporary name and no journal, and lists the names as they are.
TEST_P(ShareStoppingMidRun, StopsAtThatFileAndTheNextStartFinishesIt) {
    const std::size_t stopAt = GetParam().stopAt;
    const std::string& stoppedFile = kShareFiles[stopAt];
    presenter_ = startIn(view_);
    ASSERT_EQ(view_.names(), kShareFiles);
    view_.selectAll();
    view_.clearLog();

    const auto started = std::chrono::steady_clock::now();
    presenter_->Command1Click(0);
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_TRUE(share_->serverStopped()) << "the server was never asked to rename " << stoppedFile;
    // The file's renames up to their limit, then the list's reread and the check of what was
    // renamed, each up to the listing's limit.
    EXPECT_LT(took, core::FileSystemAccess::kRenameLimit +
                        core::FileSystemAccess::kListingLimit * 3 + 2s);
    EXPECT_GT(view_.yields, 100) << "the window got no turns while the run waited";
    EXPECT_TRUE(view_.enabled(forms::MainControl::Drive1)) << "the run ended as usual";

    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].kind, MessageKind::Warning);
    const std::string& report = view_.messages[0].text;
    EXPECT_NE(report.find("转换停在“" + stoppedFile + "”：文件夹没有应答"), std::string::npos)
        << report;
    const std::size_t notReached = kShareFiles.size() - stopAt - 1;
    EXPECT_NE(
        report.find("其后选中的 " + std::to_string(notReached) + " 个文件未被转换，仍保持原名"),
        std::string::npos)
        << report;
    EXPECT_EQ(report.find("未能改名"), std::string::npos) << report;

    // What the share holds while its server is stopped, read past the server.
    EXPECT_EQ(entriesOf(backing_), namesWith(stopAt, stoppedFile));
    EXPECT_EQ(journalCount(), 1u) << "the journal must stay for the next start";

    // The server answers: its rename of the stopped file, then whatever the abandoned call still
    // asks; a second is left for a run that would wrongly go on behind the user's back.
    share_->resumeServer();
    EXPECT_TRUE(eventually(
        [&] {
            const auto names = entriesOf(backing_);
            return std::find(names.begin(), names.end(), stoppedFile) == names.end() &&
                   !holdsTemporaryName(names);
        },
        5s));
    std::this_thread::sleep_for(1s);
    const std::vector<std::string> settled = entriesOf(folder_->path());
    EXPECT_TRUE(settled == namesWith(stopAt, stoppedFile) ||
                settled == namesWith(stopAt, kLowerNames[stopAt]))
        << testing::PrintToString(settled);
    for (std::size_t file = 0; file < kShareFiles.size(); ++file) {
        const std::string& name =
            folder_->exists(kLowerNames[file]) ? kLowerNames[file] : kShareFiles[file];
        EXPECT_EQ(folder_->readFile(name), contentOf(file)) << name;
    }

    // The next start.
    presenter_.reset();
    FakeMainWindowView nextView;
    auto next = startIn(nextView);
    next->finishStartUp();
    const std::vector<std::string> afterRepair = entriesOf(folder_->path());
    EXPECT_FALSE(holdsTemporaryName(afterRepair)) << testing::PrintToString(afterRepair);
    EXPECT_EQ(journalCount(), 0u);
    EXPECT_EQ(sorted(nextView.names()), afterRepair);
    for (std::size_t file = stopAt + 1; file < kShareFiles.size(); ++file) {
        EXPECT_TRUE(folder_->exists(kShareFiles[file])) << kShareFiles[file] << " was converted";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ShareStoppingMidRun,
                         testing::Values(MidRunRow{"at the 3rd file", 2},
                                         MidRunRow{"at the 1st file", 0},
                                         // The run hands its files over in growing batches
                                         // (1, 2, then 4): the 5th is in the middle of one.
                                         MidRunRow{"at the 5th file", 4}),
                         [](const testing::TestParamInfo<MidRunRow>& row) {
                             return testsupport::alphanumericName(row.param.what);
                         });

}  // namespace
